#include "engine/physics/detail/dynamics_world.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>

namespace engine::detail {

/// Numbers the simulation islands over the moving objects only. Bullet's own
/// passes give every static or kinematic object island -1 and companion -2 each
/// step, and every other object its index among them in the world's order; the
/// resting statics were given their values once when added.
class DynamicsWorld::Islands final : public btSimulationIslandManager {
public:
    explicit Islands(DynamicsWorld& world) : world_(world) {}

    void updateActivationState(btCollisionWorld* collisionWorld,
                               btDispatcher* dispatcher) override {
        int index = 0;
        for (btCollisionObject* o : world_.movers()) {
            if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
            o->setCompanionId(-1);
            o->setHitFraction(btScalar(1.));
        }
        initUnionFind(index);
        findUnions(dispatcher, collisionWorld);
    }

    void storeIslandActivationState(btCollisionWorld*) override {
        int index = 0;
        for (btCollisionObject* o : world_.movers()) {
            if (!o->isStaticOrKinematicObject()) {
                o->setIslandTag(getUnionFind().find(index));
                // Where the object sits in the world's array, as the island builder expects.
                getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
                o->setCompanionId(-1);
                ++index;
            } else {
                o->setIslandTag(-1);
                o->setCompanionId(-2);
            }
        }
    }

private:
    DynamicsWorld& world_;
};

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                             btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
    // The base made an island manager of its own; ours takes its place.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    islands_ = new Islands(*this);
    m_islandManager = islands_;
    m_ownsIslandManager = false;
}

DynamicsWorld::~DynamicsWorld() {
    delete islands_;
}

bool DynamicsWorld::rests(const btCollisionObject* object) {
    return object->isStaticObject() && !btRigidBody::upcast(object);
}

void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    if (rests(object)) {
        object->setIslandTag(-1);
        object->setCompanionId(-2);
        object->setHitFraction(btScalar(1.));
        return;
    }
    movers_.push_back(object);
    moversSorted_ = false;
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
    // For a body the base calls removeRigidBody, which forgets it.
    std::erase(movers_, object);
    moversSorted_ = false;
    btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    std::erase(movers_, static_cast<btCollisionObject*>(body));
    moversSorted_ = false;
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

const std::vector<btCollisionObject*>& DynamicsWorld::movers() {
    // Removing an object moves the last one of the array into its place.
    if (!moversSorted_) {
        std::sort(movers_.begin(), movers_.end(),
                  [](const btCollisionObject* a, const btCollisionObject* b) {
                      return a->getWorldArrayIndex() < b->getWorldArrayIndex();
                  });
        moversSorted_ = true;
    }
    return movers_;
}

void DynamicsWorld::updateAabbs() {
    for (btCollisionObject* o : movers()) {
        if (m_forceUpdateAllAabbs || o->isActive()) updateSingleAabb(o);
    }
}

void DynamicsWorld::moved(btCollisionObject* object) {
    if (rests(object)) updateSingleAabb(object);
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    for (btCollisionObject* o : movers()) {
        btRigidBody* body = btRigidBody::upcast(o);
        if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

}  // namespace engine::detail
