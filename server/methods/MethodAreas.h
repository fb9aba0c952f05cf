/*
 * Declares one registration function per area of the order server's methods. Each adds its area's
 * methods to the registry and binds their handlers to the shared context.
 * registerOrderServerMethods calls them one after another, so every area sees the same registry
 * and context.
 */
#pragma once

class MethodRegistry;
struct MethodContext;

// The order server's methods by area, each in its own file.
void addSignInMethods(MethodRegistry &registry, MethodContext &context);
void addAccountMethods(MethodRegistry &registry, MethodContext &context);
void addCustomerSelectionMethods(MethodRegistry &registry, MethodContext &context);
void addStockMethods(MethodRegistry &registry, MethodContext &context);
void addBasketMethods(MethodRegistry &registry, MethodContext &context);
void addQuickOrderMethods(MethodRegistry &registry, MethodContext &context);
void addOrderMethods(MethodRegistry &registry, MethodContext &context);
void addBalanceMethods(MethodRegistry &registry, MethodContext &context);
void addStatementMethods(MethodRegistry &registry, MethodContext &context);
void addDocumentMethods(MethodRegistry &registry, MethodContext &context);
void addNoticeMethods(MethodRegistry &registry, MethodContext &context);
void addUpdateMethods(MethodRegistry &registry, MethodContext &context);
