#pragma once
#include "engine/Context.h"

namespace cb {

// A value that can outlive one app: a platform that keeps it longer (the
// driver keeps it across boots) lends its own to the context; otherwise the
// context keeps one of its own, made on first use.
template <class T>
struct Lendable {
    T* lent = nullptr;
    T own{};
};

template <class T>
void Lend(Context& ctx, T* value) {
    ctx.Get<Lendable<T>>().lent = value;
}

template <class T>
T& LentOrOwn(Context& ctx) {
    Lendable<T>& l = ctx.Get<Lendable<T>>();
    return l.lent ? *l.lent : l.own;
}

}  // namespace cb
