/*
 * Makes and checks digests of the form scheme$iterations$salt hex$key hex. Hashing derives a
 * 32-byte PBKDF2-SHA256 key from the UTF-8 password. Checking parses a stored digest, derives the
 * key again with its salt and count, and compares the two keys. The digest in force is the setting
 * when it is not blank, else the built-in one.
 */
#include "gui/app/service_password.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace qtr::gui {

namespace {

constexpr const char* kScheme = "pbkdf2-sha256";
constexpr int kKeyBytes = 32;
// Bounds a stored iteration count so that a damaged setting cannot stall the program.
constexpr int kMaxIterations = 10000000;

bool ConstantTimeEqual(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // Every byte is visited and the differences are ORed together, so the time does not depend on
  // where the keys first differ; only a size mismatch returns early.
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

QByteArray DeriveKey(const QString& password, const QByteArray& salt, int iterations) {
  return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations, kKeyBytes);
}

}  // namespace

QString HashServicePassword(const QString& password, const QByteArray& salt, int iterations) {
  return QStringLiteral("%1$%2$%3$%4")
      .arg(QLatin1String(kScheme))
      .arg(iterations)
      .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(DeriveKey(password, salt, iterations).toHex()));
}

QString HashServicePassword(const QString& password) {
  QByteArray salt(16, '\0');
  // Four 32-bit values fill the 16 salt bytes.
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
  return HashServicePassword(password, salt);
}

bool VerifyServicePassword(const QString& password, const QString& digest) {
  const QStringList parts = digest.trimmed().split(QLatin1Char('$'));
  if (parts.size() != 4 || parts[0] != QLatin1String(kScheme)) return false;
  bool ok = false;
  int iterations = parts[1].toInt(&ok);
  QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
  QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
  // Any failed parse rejects the password: a count outside 1 to kMaxIterations, an empty salt, or
  // a key that does not decode to 32 bytes.
  if (!ok || iterations < 1 || iterations > kMaxIterations || salt.isEmpty() || expected.size() != kKeyBytes)
    return false;
  return ConstantTimeEqual(DeriveKey(password, salt, iterations), expected);
}

QString DefaultServicePasswordDigest() {
  return QStringLiteral(
      "pbkdf2-sha256$100000$5a1f3c9e7b2d4086a1c3e5f7092b4d6f$"
      "4379a424f70001c69411eaa7558ebdd1bee1ac35e2c4f3a5ef4fd9791154aa52");
}

QString ServicePasswordDigest(const Profile& profile) {
  QString stored = QString::fromStdString(profile.ReadSetting(kSettingServicePassword)).trimmed();
  // A blank or whitespace-only setting counts as unset.
  return stored.isEmpty() ? DefaultServicePasswordDigest() : stored;
}

}  // namespace qtr::gui
