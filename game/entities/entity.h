// The base of every world object and the one list that owns them all.
#pragma once

#include <cstdint>

// The fields every kind shares, apart from its place on the list: plain values a snapshot of the world
// copies.
struct EntityState {
    int32_t alive = 1;
    int32_t age = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t passable = 1;
    int32_t owner = 0;
    int32_t frame = 0;
    float vx = 0;
    float vy = 0;
};

class Entity : public EntityState {
  public:
    Entity();
    virtual ~Entity() = default;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    virtual void update() = 0;
    virtual void draw() = 0;

    Entity* prev = nullptr;
    Entity* next = nullptr;
};

// How far an entity's coordinate lies from a player's, the difference cut to whole pixels first.
inline int pixelGap(int32_t at, double playerAt) {
    const int difference = static_cast<int>(at - playerAt);
    return difference < 0 ? -difference : difference;
}

// Head of the circular list; null when the world holds no entity.
extern Entity* entityHead;

// Frames run since the match, or the victory screen, began: the crushers and the regrowth of items
// keep time by it.
extern int32_t frameCounter;

// Calls `visit` with every entity in list order, head first, for looking only: `visit` neither adds nor
// removes one.
template <typename Visit> void forEachEntity(Visit visit) {
    Entity* entity = entityHead;
    if (!entity)
        return;
    do {
        visit(*entity);
        entity = entity->next;
    } while (entity != entityHead);
}

// Links a new entity in right after the head (the base constructor does this).
void addEntity(Entity* entity);

// Unlinks an entity and frees it.
void removeEntity(Entity* entity);

// The update pass: one step of every entity, removing the finished ones.
void updateAll();

// The draw pass, head first.
void drawAll();
