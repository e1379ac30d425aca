#pragma once

#include <QString>

// The one codec for every stored secret (remote-database, local-database and proxy passwords).
// AES-256-GCM with a key derived by PBKDF2-HMAC-SHA256 from a pass phrase, a random salt and IV
// per call; the result is base64 text on one line, fit for a settings file. A wrong key or a
// damaged value fails the authentication check: Decrypt() then returns false and an empty
// text, never a wrong plain text.

// The pass phrase in use: [pripojeni] KlicSifrovani of the settings file, or the default when
// the setting is missing or no settings file is open.
QString CipherKey();

QString Encrypt(const QString& plain);
QString Encrypt(const QString& plain, const QString& key);

// An empty cipher text stands for "nothing stored" and gives an empty plain text (true).
bool Decrypt(const QString& cipher, QString* plain);
bool Decrypt(const QString& cipher, const QString& key, QString* plain);

// What a password field of a window stores: `stored` (its stored form) when the field was not
// edited; nothing for an empty one, never an enciphered empty text; else `typed` enciphered.
// Throws VozlogError ("ECipherError") when it cannot be enciphered.
QString PasswordToStore(const QString& typed, bool edited, const QString& stored);
