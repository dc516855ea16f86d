#pragma once

// The generated questions the benchmarks measure on: questions of 8-40
// characters drawn from 2 500 common Chinese characters (from U+4E00), one
// in eight from ASCII, answers of 1-12. The same generator seed gives the
// same bank on every run; benchmarks that plant texts of their own take
// them from outside those characters, so that their hit counts are exact.

#include "questionbank/store/bank_file.h"

#include <QList>
#include <QRandomGenerator>
#include <QString>

namespace benchbank {

inline constexpr char16_t kCommonFirst = 0x4E00;
inline constexpr int kCommonCount = 2500;
inline constexpr quint32 kSeed = 20260612;

QChar CommonCharacter(QRandomGenerator &random);
QString RandomText(QRandomGenerator &random, int length);
// `count` rows drawn from `random`.
QList<questionbank::QuestionRow> GenerateRows(int count, QRandomGenerator &random);

} // namespace benchbank
