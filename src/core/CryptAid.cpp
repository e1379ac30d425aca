/*
 * Enciphers and deciphers stored secrets through OpenSSL. Encrypt draws a fresh salt and IV,
 * derives a 32-byte key with PBKDF2, runs gcm and packs version, salt, IV, cipher text and tag
 * into one base64 text. Decrypt splits that text at the same fixed offsets, derives the key again
 * from the stored salt and lets gcm check the tag. CipherKey supplies the pass phrase for the
 * one-argument forms.
 */
#include "core/CryptAid.h"

#include <memory>

#include <QByteArray>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "core/AppContext.h"
#include "core/Errors.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "core/TextAid.h"

namespace
{

// Layout of the decoded value: version, salt, IV, cipher text, tag.
constexpr char kVersion = 1;
// An empty plain text still yields 1 + 16 + 12 + 0 + 16 = 45 bytes, which is 60 base64 characters,
// so a successful Encrypt never returns an empty text.
constexpr int kSaltSize = 16;
constexpr int kIvSize = 12;
constexpr int kTagSize = 16;
constexpr int kKeySize = 32;
// The iteration count is not stored in the value, so changing it makes every stored value
// undecipherable.
constexpr int kIterations = 20000;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

bool deriveKey(const QString& passPhrase, const QByteArray& salt, unsigned char* key)
{
    const QByteArray phrase = passPhrase.toUtf8();
    return PKCS5_PBKDF2_HMAC(phrase.constData(), int(phrase.size()),
                             reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                             kIterations, EVP_sha256(), kKeySize, key) == 1;
}

const unsigned char* bytes(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}

// One AES-256-GCM pass. Encrypting fills *tag; decrypting checks it, and fails on a wrong key or
// altered bytes.
bool gcm(bool encrypt, const unsigned char* key, const QByteArray& iv, const QByteArray& in, QByteArray* out,
         QByteArray* tag)
{
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    // GCM writes as many bytes as it reads; the 16 extra bytes are spare room for the final call.
    out->resize(in.size() + 16);
    auto* target = reinterpret_cast<unsigned char*>(out->data());
    const int mode = encrypt ? 1 : 0;
    int length = 0;
    int total = 0;
    bool ok = ctx && EVP_CipherInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr, mode) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kIvSize, nullptr) == 1 &&
              EVP_CipherInit_ex(ctx.get(), nullptr, nullptr, key, bytes(iv), mode) == 1 &&
              EVP_CipherUpdate(ctx.get(), target, &length, bytes(in), int(in.size())) == 1;
    total = length;
    // The expected tag must be set before EVP_CipherFinal_ex, which is the call where a wrong key
    // or altered bytes fail.
    if (ok && !encrypt)
        ok = EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag->data()) == 1;
    ok = ok && EVP_CipherFinal_ex(ctx.get(), target + total, &length) == 1;
    total += length;
    if (ok && encrypt) {
        // When encrypting, the tag exists only after the final call.
        tag->resize(kTagSize);
        ok = EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag->data()) == 1;
    }
    // On failure the output is emptied, so no unauthenticated plain text is handed back.
    out->truncate(ok ? total : 0);
    return ok;
}

} // namespace

QString CipherKey()
{
    const QString fallback = Settings::KlicSifrovani.defaultValue;
    // Tests and tools without a settings file get the default instead of a read through a null
    // pointer.
    if (!appContext().SettingsIni)
        return fallback;
    const QString key = Settings::KlicSifrovani.read();
    return key.isEmpty() ? fallback : key;
}

QString Encrypt(const QString& plain)
{
    return Encrypt(plain, CipherKey());
}

QString Encrypt(const QString& plain, const QString& passPhrase)
{
    QByteArray salt(kSaltSize, Qt::Uninitialized);
    QByteArray iv(kIvSize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltSize) != 1 ||
        RAND_bytes(reinterpret_cast<unsigned char*>(iv.data()), kIvSize) != 1)
        return QString();
    unsigned char key[kKeySize];
    if (!deriveKey(passPhrase, salt, key))
        return QString();

    QByteArray cipher;
    QByteArray tag;
    const bool ok = gcm(true, key, iv, plain.toUtf8(), &cipher, &tag);
    // The derived key is wiped from the stack on both outcomes before returning.
    OPENSSL_cleanse(key, sizeof key);
    if (!ok)
        return QString();
    return QString::fromLatin1((QByteArray(1, kVersion) + salt + iv + cipher + tag).toBase64());
}

bool Decrypt(const QString& cipher, QString* plain)
{
    return Decrypt(cipher, CipherKey(), plain);
}

bool Decrypt(const QString& cipherText, const QString& passPhrase, QString* plain)
{
    plain->clear();
    const QString trimmed = cipherText.trimmed();
    if (trimmed.isEmpty())
        return true;
    const auto decoded =
        QByteArray::fromBase64Encoding(trimmed.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray& data = *decoded;
    if (!decoded || data.size() < 1 + kSaltSize + kIvSize + kTagSize || data.at(0) != kVersion)
        return false;
    const QByteArray salt = data.mid(1, kSaltSize);
    const QByteArray iv = data.mid(1 + kSaltSize, kIvSize);
    // The cipher text is whatever lies between the 29-byte header and the 16-byte tag: a 60-byte
    // value holds 15 bytes of it.
    const QByteArray cipher =
        data.mid(1 + kSaltSize + kIvSize, data.size() - 1 - kSaltSize - kIvSize - kTagSize);
    QByteArray tag = data.right(kTagSize);

    unsigned char key[kKeySize];
    if (!deriveKey(passPhrase, salt, key))
        return false;
    QByteArray text;
    const bool ok = gcm(false, key, iv, cipher, &text, &tag);
    OPENSSL_cleanse(key, sizeof key);
    if (!ok)
        return false;
    *plain = QString::fromUtf8(text);
    return true;
}

QString PasswordToStore(const QString& typed, bool edited, const QString& stored)
{
    if (!edited)
        return stored;
    // A field of blanks stores nothing rather than an enciphered text.
    if (typed.trimmed().isEmpty())
        return QString();
    QString cipher = Encrypt(typed);
    // An empty result can only mean failure here, because a successful Encrypt returns at least 60
    // characters.
    if (cipher.isEmpty())
        throw VozlogError(QStringLiteral("ECipherError"), Preloz("Settings", "CantEncipher"));
    return cipher;
}
