#pragma once

class MethodRegistry;
struct MethodContext;

// Registers every method of TServerMethods1 that the client calls, backed by the store, and
// the session check every call passes. Stored passwords still in plain text (older stores)
// are hashed first. `context` must outlive the registry's use.
void registerOrderServerMethods(MethodRegistry &registry, MethodContext &context);
