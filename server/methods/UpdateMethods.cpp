// The program update: the client fetches the installer over plain HTTP from the web side and
// checks it against the digest this method gives over the verified connection before it starts
// it. The login window forces the update before the password is compared, so the method is
// served before sign-in; the digest of a published file is no secret.

#include "Checks.h"
#include "MethodAreas.h"
#include "MethodContext.h"
#include "MethodRegistry.h"
#include "ServerCall.h"

void addUpdateMethods(MethodRegistry &registry, MethodContext &ctx)
{
    registry.add(QStringLiteral("KurulumOzeti"), {}, ValueType::Text, [&ctx](ServerCall &c) {
        if (ctx.installerDigest.isEmpty())
            Checks::fail(QStringLiteral("Bu sunucu kurulum dosyası yayımlamıyor"));
        c.setResult(Value::text(ctx.installerDigest));
    });
    registry.allowBeforeSignIn(QStringLiteral("KurulumOzeti"));
}
