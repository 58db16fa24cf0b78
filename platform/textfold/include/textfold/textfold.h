// The key texts of the installation by index (0 application id, 1 signing key, 2..4 further keys).
#pragma once

#include <textfold/textfold_global.h>

#include <QString>

// No key is compiled in. A key text comes from the environment variable TAVORA_KEY_<index>
// when that is set and not empty, otherwise from the key "<index>" of the group "keys" in
// "keys.ini" beside the programs (the folder named by TAVORA_APP_DIR when that is set, as
// for the ini file). Both are read on every call, so an edited file is seen at once.
// In the file, a text with commas, quotes or a leading blank is written in double quotes.
class TEXTFOLD_EXPORT textfold
{
public:
    // Number of key texts; valid indexes are 0 .. KeyCount - 1.
    static constexpr int KeyCount = 5;

    // The one instance; callable from any thread.
    static textfold *formatBegin();

    // The key text of the index; empty when the index is out of range or no key is set.
    QString formatEnd(int index) const;

    // The file that formatEnd() reads.
    static QString keyFilePath();

private:
    textfold() = default;
    textfold(const textfold &) = delete;
    textfold &operator=(const textfold &) = delete;
};
