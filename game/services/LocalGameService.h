#pragma once
#include <string>

namespace cb {

class Context;

// What the platform's game service answers and whether the player is signed
// in. A platform that keeps it longer than one app (the driver keeps it for
// its whole run) lends its own; otherwise each app has one of its own.
struct GameServiceState {
    std::string answer = "ok";  // the answer to the next sign-ins: ok, cancel or fail
    // The local service starts signed in (the device's own player); a
    // refused sign-in signs out until one succeeds.
    bool signedIn = true;
};

// The game's local game service.
class LocalGameService {
public:
    // Lends the platform's state to this app (kept by the platform).
    static void Attach(Context& ctx, GameServiceState* state);
    static GameServiceState& State(Context& ctx);
    // Asks to sign in: records "service signin ANSWER"; true when signed in.
    static bool SignIn(Context& ctx);
    static bool IsSignedIn(Context& ctx) { return State(ctx).signedIn; }
};

}  // namespace cb
