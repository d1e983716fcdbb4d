// The entity base and the circular world list with its update and draw passes.
#include "entities/entity.h"

#include "render/blit.h"

Entity* entityHead = nullptr;
int32_t frameCounter;

// The field defaults (alive 1, still, passable) are set where they are declared; linking comes last,
// so a kind's constructor already finds itself on the list.
Entity::Entity() {
    addEntity(this);
}

void addEntity(Entity* entity) {
    if (!entityHead) {
        entity->prev = entity;
        entity->next = entity;
        entityHead = entity;
        return;
    }
    Entity* successor = entityHead->next;
    successor->prev = entity;
    entity->next = successor;
    entity->prev = entityHead;
    entityHead->next = entity;
}

void removeEntity(Entity* entity) {
    if (entity->next == entity) {
        entityHead = nullptr;
    } else {
        entity->next->prev = entity->prev;
        entity->prev->next = entity->next;
        if (entity == entityHead) {
            entityHead = entity->next;
        }
    }
    delete entity;
}

void updateAll() {
    Entity* current = entityHead;
    while (current) {
        current->update();
        // Read after the update, so an entity the head has just created is visited in this pass.
        Entity* const next = current->next;
        bool removedHead = false;
        if (current->alive == 0 || current->y > screenHeight) {
            removedHead = current == entityHead;
            removeEntity(current);
        }
        if (!entityHead) {
            return;
        }
        // Arriving back at the head ends the pass, unless the head just left and next is its successor.
        if (next == entityHead && !removedHead) {
            return;
        }
        current = next;
    }
}

void drawAll() {
    if (!entityHead) {
        return;
    }
    Entity* entity = entityHead;
    do {
        entity->draw();
        entity = entity->next;
    } while (entity != entityHead);
}
