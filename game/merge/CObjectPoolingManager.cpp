/*
 * Builds a stock of named objects when the pool wakes, then lends them out, reusing an idle copy
 * or building one more when a kind is fully in use. A copy counts as free when its active flag is
 * off, so lending switches it on and giving it back switches it off. Searches compare object
 * names, which MakeCopy sets to the kind's name, so a renamed copy drops out of its kind. Callers
 * reach the pool through the PoolRegistry held by the context.
 */
#include "game/merge/CObjectPoolingManager.h"

#include "engine/Context.h"
#include "game/play/CDefine.h"

namespace cb {

namespace {
// A copy made when a kind runs out looks like the first copy does now.
void CopyLook(const GameObject* from, GameObject* to) {
    // Components are paired by their place in the two lists, which relies on both objects coming
    // from the same build function; unpaired ones are left as they are.
    std::vector<SpriteRenderer*> fs, ts;
    from->GetComponentsInChildren(fs);
    to->GetComponentsInChildren(ts);
    for (size_t i = 0; i < fs.size() && i < ts.size(); ++i) {
        ts[i]->sprite = fs[i]->sprite;
        ts[i]->color = fs[i]->color;
        ts[i]->sortingOrder = fs[i]->sortingOrder;
    }
    std::vector<TextRenderer*> ft, tt;
    from->GetComponentsInChildren(ft);
    to->GetComponentsInChildren(tt);
    for (size_t i = 0; i < ft.size() && i < tt.size(); ++i) {
        tt[i]->text = ft[i]->text;
        tt[i]->color = ft[i]->color;
    }
}
}  // namespace

void CObjectPoolingManager::Awake() {
    PoolRegistry& reg = ctx().Get<PoolRegistry>();
    // The first pool to wake keeps the entry, and OnDestroy clears it only if it is that pool's
    // own, so a second pool going away leaves the first registered.
    if (!reg.pool) reg.pool = Handle<CObjectPoolingManager>(this);
    InitObjectPool();
}

void CObjectPoolingManager::OnDestroy() {
    PoolRegistry& reg = ctx().Get<PoolRegistry>();
    if (reg.pool.get() == this) reg.pool.reset();
}

CObjectPoolingManager* CObjectPoolingManager::instance(Context& ctx) {
    PoolRegistry& reg = ctx.Get<PoolRegistry>();
    if (!reg.pool)
        if (auto* p = ctx.FindObjectOfType<CObjectPoolingManager>()) reg.pool = Handle<CObjectPoolingManager>(p);
    return reg.pool.get();
}

float CObjectPoolingManager::ReturnScreenRatio(const Context& ctx) {
    if (ctx.screenWidth() <= 0) return 0;
    return static_cast<float>(ctx.screenHeight()) / static_cast<float>(ctx.screenWidth());
}

Vec3 CObjectPoolingManager::ScreenShapeScale(const Context& ctx) {
    // A 1080 x 2400 screen gives 2.22 and takes f_scaleRatio; 1080 x 1920 gives 1.78 and stays at
    // 1. A width of zero gives ratio 0, so also 1.
    if (ReturnScreenRatio(ctx) > 1.9f) return {CDefine::f_scaleRatio, CDefine::f_scaleRatio, 0};
    return {1, 1, 0};
}

GameObject* CObjectPoolingManager::MakeCopy(const Kind& kind) {
    GameObject* o = ctx().Instantiate(kind.build, gameObject());
    o->name = kind.name;
    return o;
}

const CObjectPoolingManager::Kind* CObjectPoolingManager::FindKind(const std::string& name) const {
    for (auto& k : poolingTargetObejcts)
        if (k.name == name) return &k;
    return nullptr;
}

void CObjectPoolingManager::InitObjectPool() {
    // Sizes and kinds match by index; surplus entries in the longer list build nothing.
    for (size_t i = 0; i < poolMaxSize.size() && i < poolingTargetObejcts.size(); ++i) {
        for (int n = 0; n < poolMaxSize[i]; ++n) {
            GameObject* o = MakeCopy(poolingTargetObejcts[i]);
            o->SetActive(false);
            poolingObjectsList.push_back(o);
            o->SetPosition({kParkX, kParkY, 0});
        }
    }
}

GameObject* CObjectPoolingManager::UseAPooledObject(const std::string& objName, Vec3 position, float rotation) {
    Vec3 scale = ScreenShapeScale(ctx());
    for (size_t i = 0; i < poolingObjectsList.size(); ++i) {
        GameObject* o = poolingObjectsList[i];
        if (o->name != objName) continue;
        // Only position, rotation and scale are set again. Text, colour and sprite stay from the
        // last use, so the borrower must set those it needs.
        if (!o->activeSelf()) {
            poolCounter = 0;
            o->SetPosition(position);
            o->transform.localRotation = rotation;
            o->transform.localScale = scale;
            o->SetActive(true);
            return o;
        }
        ++poolCounter;
        // The counter equals the kind's total only at its last copy, after all were found active:
        // with three busy copies it reaches 3 and a fourth is built.
        if (poolCounter == ReturnObjectCounterByName(objName)) {
            // Every copy is in use: grow by one.
            poolCounter = 0;
            const Kind* kind = FindKind(objName);
            GameObject* first = ReturnMyObjectType(objName);
            if (!kind || !first) return nullptr;
            GameObject* copy = MakeCopy(*kind);
            CopyLook(first, copy);
            copy->SetPosition(position);
            copy->transform.localRotation = rotation;
            copy->transform.localScale = scale;
            copy->SetActive(true);
            poolingObjectsList.push_back(copy);
            return copy;
        }
    }
    // Reached only when no copy bears the name, so a kind with a size of 0 is never lent and never
    // grows.
    poolCounter = 0;
    return nullptr;
}

void CObjectPoolingManager::InactivateAGameObjectInPool(GameObject* obj) {
    for (GameObject* o : poolingObjectsList) {
        // An object that is not in the list is ignored.
        if (o != obj) continue;
        o->SetPosition({kParkX, kParkY, 0});
        o->SetActive(false);
        return;
    }
}

int CObjectPoolingManager::ReturnObjectCounterByName(const std::string& objName) const {
    int n = 0;
    for (GameObject* o : poolingObjectsList)
        if (o->name == objName) ++n;
    return n;
}

int CObjectPoolingManager::InUse(const std::string& objName) const {
    int n = 0;
    for (GameObject* o : poolingObjectsList)
        if (o->name == objName && o->activeSelf()) ++n;
    return n;
}

GameObject* CObjectPoolingManager::ReturnMyObjectType(const std::string& objName) const {
    for (GameObject* o : poolingObjectsList)
        if (o->name == objName) return o;
    return nullptr;
}

}  // namespace cb
