#pragma once
#include <string>

namespace cb {

class Context;

// What the platform's game service answers and whether the player is signed
// in. A platform that keeps it longer than one app (the driver keeps it for
// its whole run) lends its own; otherwise each app has one of its own.
struct GameServiceState {
    std::string answer = "ok";  // the answer to the next sign-ins: ok, cancel or fail
    // Signed out until a sign-in succeeds (the game asks at start, and the
    // device's own player is let in); a refused sign-in signs out.
    bool signedIn = false;
    std::string lastAnswer;  // the answer to the latest sign-in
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
    // The answer to the latest sign-in: "ok", kCancelled, "fail", or empty.
    static const std::string& LastAnswer(Context& ctx) { return State(ctx).lastAnswer; }
    static void SignOut(Context& ctx) { State(ctx).signedIn = false; }
    static constexpr const char* kCancelled = "cancel";
};

}  // namespace cb
