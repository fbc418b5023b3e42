#pragma once
// How the game writes log lines: every call goes through ZK_LOG, which keeps or removes it
// when the calling code is built, by the build switch of that entry point.
//
//   ZK_LOG(ZKDebug, AdLog, "Load-completed " + unitId);   // kept only with AD_LOG defined
//   ZK_LOG(Debug, LogFormat, "stage {0}", stage);         // kept only with DEBUG_ENGINE
//
// A removed call leaves nothing behind: its arguments are not evaluated and no code is
// emitted for them (they sit in an unevaluated sizeof, so they must still compile). The
// switches are compile definitions (CMake cache variable SP_LOG_SWITCHES, all off in the
// shipped configuration); they are read where a call is compiled, never at run time. Each
// log class's header lists the switch of every entry point; a class/entry pair without one
// does not compile. Calling the classes' functions directly bypasses the switch (their own
// tests do, to check the lines).

#define ZK_LOG(Class, Entry, ...) ZK_LOG_GATE_##Class##_##Entry(Class::Entry(__VA_ARGS__))

/// What a switched-on entry point expands to.
#define ZK_LOG_KEEP(call) call
/// What a switched-off entry point expands to: type-checked, never evaluated.
#define ZK_LOG_DROP(call) static_cast<void>(sizeof((call, 0)))
