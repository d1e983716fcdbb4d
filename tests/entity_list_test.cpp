// Tests of the world list: its order, removal, and the update and draw passes.
#include "entities/entity.h"

#include "map/level_start.h"
#include "map/tilemap.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Updates and draws write to the same log, so a test that looks at one pass has to clear it first.
std::vector<std::string> passLog; // names, in the order update or draw reached them
// Counts the probes built and not yet destroyed, which shows whether a removed entity was really
// freed.
int liveProbes = 0;

// A world object that writes its name into the log when updated or drawn, and runs an optional step.
class Probe : public Entity {
  public:
    explicit Probe(std::string probeName, std::function<void(Probe&)> step = nullptr)
        : name(std::move(probeName)), onUpdate(std::move(step)) {
        ++liveProbes;
    }
    ~Probe() override { --liveProbes; }

    // The name is logged before the step runs, so a probe made by the step can only appear after
    // its maker.
    void update() override {
        passLog.push_back(name);
        // Calling an empty std::function would throw, and most probes have no step.
        if (onUpdate) {
            onUpdate(*this);
        }
    }
    void draw() override { passLog.push_back(name); }

    std::string name;
    std::function<void(Probe&)> onUpdate;
};

// The new probe joins the world list as it is built. The list then owns it, so callers never
// delete the pointer and must not use it once the probe is removed.
Probe* spawn(const std::string& name, std::function<void(Probe&)> step = nullptr) {
    return new Probe(name, std::move(step));
}

// The names on the list, walking next from the head.
std::vector<std::string> listOrder() {
    std::vector<std::string> names;
    if (Entity* entity = entityHead) {
        // The list is a ring with no null at its end, so the walk stops on meeting the head again.
        // The test comes after the step, or the walk would end before it began.
        do {
            names.push_back(static_cast<Probe*>(entity)->name);
            entity = entity->next;
        } while (entity != entityHead);
    }
    return names;
}

// Only marks the probe; the update pass removes and frees it once its update has returned.
void finish(Probe& probe) {
    probe.alive = 0;
}

using Names = std::vector<std::string>;

// Every test starts and ends with an empty world.
class EntityListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(entityHead, nullptr);
        passLog.clear();
    }
    // The next level's start frees whatever the test left in the world.
    void TearDown() override {
        // With an empty map the level start puts nothing new into the world, so the list must be
        // empty afterwards.
        tileMap = TileMap{};
        startLevel();
        EXPECT_EQ(entityHead, nullptr);
        EXPECT_EQ(liveProbes, 0);
    }

    Names updatePass() {
        passLog.clear();
        updateAll();
        return passLog;
    }
};

TEST_F(EntityListTest, NewEntitiesGoRightAfterTheHead) {
    Probe* a = spawn("A");
    Probe* b = spawn("B");
    Probe* c = spawn("C");
    EXPECT_EQ(entityHead, a);
    // B went in behind A, then C behind A again, which pushed B back: the ring runs A C B. Both
    // directions are checked, since a wrong prev link would not show in a walk along next.
    EXPECT_EQ(a->next, c);
    EXPECT_EQ(c->next, b);
    EXPECT_EQ(b->next, a);
    EXPECT_EQ(a->prev, b);
    EXPECT_EQ(b->prev, c);
    EXPECT_EQ(c->prev, a);
    EXPECT_EQ(a->alive, 1);
    EXPECT_EQ(a->passable, 1);

    EXPECT_EQ(updatePass(), (Names{"A", "C", "B"}));
    passLog.clear();
    drawAll();
    EXPECT_EQ(passLog, (Names{"A", "C", "B"}));
}

TEST_F(EntityListTest, EmptyListPassesDoNothing) {
    updateAll();
    drawAll();
    EXPECT_EQ(entityHead, nullptr);
    EXPECT_TRUE(passLog.empty());
}

TEST_F(EntityListTest, TheOnlyEntityFinishingEmptiesTheList) {
    spawn("A", finish);
    EXPECT_EQ(updatePass(), (Names{"A"}));
    EXPECT_EQ(entityHead, nullptr);
    EXPECT_EQ(liveProbes, 0);
}

TEST_F(EntityListTest, HeadFinishingHandsOnTheHeadAndThePassGoesOn) {
    spawn("A", finish);
    Probe* b = spawn("B");
    Probe* c = spawn("C");
    // A is freed in the middle of the pass and the head moves to C, yet C and B are still reached
    // once each.
    EXPECT_EQ(updatePass(), (Names{"A", "C", "B"}));
    EXPECT_EQ(entityHead, c);
    EXPECT_EQ(listOrder(), (Names{"C", "B"}));
    EXPECT_EQ(c->prev, b);
    EXPECT_EQ(liveProbes, 2);
    EXPECT_EQ(updatePass(), (Names{"C", "B"}));
}

TEST_F(EntityListTest, EveryEntityIsUpdatedOncePerPassWhoeverFinishes) {
    // The list walks A F E D C B; each case names the entities that finish in the pass.
    const struct {
        // Each letter names one probe that finishes, so "ED" ends two neighbours in the same pass.
        const char* finishing;
        Names survivors;
    } cases[] = {
        {"", {"A", "F", "E", "D", "C", "B"}},
        {"A", {"F", "E", "D", "C", "B"}},
        {"AF", {"E", "D", "C", "B"}},
        {"B", {"A", "F", "E", "D", "C"}},
        {"ED", {"A", "F", "C", "B"}},
        {"ACE", {"F", "D", "B"}},
        {"ABCDEF", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("finishing: ") + c.finishing);
        for (const char* name : {"A", "B", "C", "D", "E", "F"}) {
            const bool finishes = std::string(c.finishing).find(name) != std::string::npos;
            spawn(name, finishes ? finish : std::function<void(Probe&)>());
        }
        // The log is the same in every case, because even a probe that finishes is updated once
        // before it goes.
        EXPECT_EQ(updatePass(), (Names{"A", "F", "E", "D", "C", "B"}));
        EXPECT_EQ(listOrder(), c.survivors);
        EXPECT_EQ(liveProbes, static_cast<int>(c.survivors.size()));
        // The next case needs an empty world, and TearDown runs only after the last one.
        while (entityHead) {
            removeEntity(entityHead);
        }
    }
}

TEST_F(EntityListTest, FallingBelowTheScreenRemovesAfterTheUpdate) {
    // 480 is the last height that stays; 481 is removed.
    spawn("stays at 480", [](Probe& p) { p.y = 480; });
    spawn("falls to 481", [](Probe& p) { p.y = 481; });
    Probe* climbing = spawn("climbs to 480", [](Probe& p) { p.y = 480; });
    climbing->y = 600; // only the position after its update counts
    updatePass();
    EXPECT_EQ(listOrder(), (Names{"stays at 480", "climbs to 480"}));
}

TEST_F(EntityListTest, OnlyEntitiesMadeInTheHeadsUpdateJoinTheSamePass) {
    // The flags limit each maker to one new probe, or the second pass would add more.
    bool madeX = false;
    bool madeY = false;
    spawn("A", [&](Probe&) {
        if (!madeX) {
            madeX = true;
            spawn("X");
        }
    });
    spawn("B", [&](Probe&) {
        if (!madeY) {
            madeY = true;
            spawn("Y");
        }
    });
    // X goes in right behind A while the pass is still at A, so it comes next. Y also goes in
    // behind A, but the pass has already reached B and does not turn back.
    EXPECT_EQ(updatePass(), (Names{"A", "X", "B"}));
    // Y was made after X and so stands closer to the head.
    EXPECT_EQ(updatePass(), (Names{"A", "Y", "X", "B"}));
}

TEST_F(EntityListTest, HeadMakingAnEntityAsItFinishesHandsTheHeadToIt) {
    spawn("A", [](Probe& p) {
        // A is still the head when X is made, although already marked as finished. X therefore
        // goes in behind it and becomes the head when A is removed.
        p.alive = 0;
        spawn("X");
    });
    spawn("B");
    EXPECT_EQ(updatePass(), (Names{"A", "X", "B"}));
    EXPECT_EQ(listOrder(), (Names{"X", "B"}));
}

TEST_F(EntityListTest, RemovingTheHeadRepeatedlyFreesEveryEntityHeadFirst) {
    spawn("A");
    spawn("B");
    spawn("C");
    Names removed;
    while (entityHead) {
        removed.push_back(static_cast<Probe*>(entityHead)->name);
        // Removing the head moves entityHead on to the next entity, and to null after the last,
        // which ends the loop.
        removeEntity(entityHead);
    }
    EXPECT_EQ(removed, (Names{"A", "C", "B"}));
    EXPECT_EQ(liveProbes, 0);
}

TEST_F(EntityListTest, RemovingAMiddleEntityJoinsItsNeighbours) {
    Probe* a = spawn("A");
    Probe* b = spawn("B");
    Probe* c = spawn("C");
    // C stands between A and B, so both links across the gap have to be joined again while the
    // head stays where it is.
    removeEntity(c);
    EXPECT_EQ(entityHead, a);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->prev, a);
    EXPECT_EQ(listOrder(), (Names{"A", "B"}));
}

} // namespace
