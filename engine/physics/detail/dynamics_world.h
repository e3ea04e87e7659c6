#pragma once
// Private to engine/physics: Bullet's dynamics world, stepped over the objects
// that can move only.
//
// Bullet walks every collision object in each step: to recompute its bounding
// box, to save kinematic state, and twice to number the simulation islands. For a
// static collider all of that gives the same answer every step, so a level's
// thousands of them would cost time in every frame for nothing. This world leaves
// them out of those passes: a static object's box is computed when it is added
// and when its owner moves it (moved()), and its island fields are set once, to
// the values Bullet's passes would give it. Everything else (bodies, triggers)
// is stepped exactly as by btDiscreteDynamicsWorld, in the same order.

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::detail {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                  btConstraintSolver* solver, btCollisionConfiguration* configuration);
    ~DynamicsWorld() override;
    DynamicsWorld(const DynamicsWorld&) = delete;
    DynamicsWorld& operator=(const DynamicsWorld&) = delete;

    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void removeRigidBody(btRigidBody* body) override;
    void updateAabbs() override;

    /// A resting static object was placed anew: its bounding box follows.
    void moved(btCollisionObject* object);

    /// Bodies and triggers, in the order of the world's object array.
    const std::vector<btCollisionObject*>& movers();

    /// Static objects that are not bodies: the ones the per-step passes leave out.
    static bool rests(const btCollisionObject* object);

protected:
    void saveKinematicState(btScalar timeStep) override;

private:
    class Islands;

    std::vector<btCollisionObject*> movers_;
    bool moversSorted_ = true;
    Islands* islands_;
};

}  // namespace engine::detail
