#pragma once

#include <QString>

// Two common Chinese characters whose GBK bytes (lead C2-D7, trail A1-BF)
// also form valid two-byte UTF-8 sequences: a short GBK text that a reader
// trusting "valid UTF-8" would get wrong.
QString CommonHanziValidAsUtf8();
