// The service password, kept only as a salted PBKDF2-SHA256 digest: in system.ini when the
// administrator sets one, else the digest of the password the program has always shipped with.
#pragma once

#include <QByteArray>
#include <QString>

#include "core/settings/profile.h"

namespace qtr::gui {

// Setting that holds the digest: [service] password_hash=pbkdf2-sha256$<iterations>$<salt hex>$<key hex>
constexpr int kPasswordIterations = 100000;

// Digest of a password with the given salt, in the setting's format.
QString HashServicePassword(const QString& password, const QByteArray& salt, int iterations = kPasswordIterations);
// Digest with a fresh random salt.
QString HashServicePassword(const QString& password);
// True when the password matches the digest; the keys are compared in constant time.
// A malformed digest matches nothing.
bool VerifyServicePassword(const QString& password, const QString& digest);
// The digest in force for a working directory: the setting, or the built-in default.
QString ServicePasswordDigest(const Profile& profile);
// The built-in default digest.
QString DefaultServicePasswordDigest();

}  // namespace qtr::gui
