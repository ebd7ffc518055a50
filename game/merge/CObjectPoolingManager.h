/*
 * Keeps ready-built objects that callers borrow by name with UseAPooledObject and hand back with
 * InactivateAGameObjectInPool.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"

namespace cb {

// Lends the play field's short-lived objects by kind name; never destroys them.
class CObjectPoolingManager : public Behaviour {
public:
    struct Kind {
        std::string name;
        // Runs once for each copy, at the start and on growth, with the pool's own object as
        // parent.
        std::function<GameObject*(Context&, GameObject* parent)> build;
    };
    // Entry i goes with poolMaxSize[i]; both must be filled before Awake, which builds the stock
    // from them.
    std::vector<Kind> poolingTargetObejcts;
    std::vector<int> poolMaxSize;
    std::vector<GameObject*> poolingObjectsList;
    // Busy copies met so far in one search; UseAPooledObject sets it back to 0 on every return
    // path.
    int poolCounter = 0;

    static constexpr float kParkX = -1000, kParkY = -1000;

    void Awake() override;
    void OnDestroy() override;

    static CObjectPoolingManager* instance(Context& ctx);
    void InitObjectPool();
    GameObject* UseAPooledObject(const std::string& objName, Vec3 position, float rotation);
    void InactivateAGameObjectInPool(GameObject* obj);
    int ReturnObjectCounterByName(const std::string& objName) const;
    GameObject* ReturnMyObjectType(const std::string& objName) const;
    static float ReturnScreenRatio(const Context& ctx);
    static Vec3 ScreenShapeScale(const Context& ctx);
    int InUse(const std::string& objName) const;

private:
    GameObject* MakeCopy(const Kind& kind);
    const Kind* FindKind(const std::string& name) const;
};

// The registered pool of the running in-game scene.
struct PoolRegistry {
    Handle<CObjectPoolingManager> pool;
};

}  // namespace cb
