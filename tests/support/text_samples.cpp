/*
 * Scans GBK two-byte codes, lead C2-D7 by trail A1-BF, and keeps the first two that each decode to
 * one common hanzi.
 */
#include "support/text_samples.h"

#include "platform/gbk_text.h"

#include <QByteArray>

QString CommonHanziValidAsUtf8()
{
    QString found;
    for (int lead = 0xC2; lead <= 0xD7 && found.size() < 2; ++lead) {
        for (int trail = 0xA1; trail <= 0xBF && found.size() < 2; ++trail) {
            const QString one = platform::FromGbk(QByteArray(1, char(lead)) + char(trail));
            if (platform::CountCommonHanzi(one) == 1)
                found += one;
        }
    }
    return found;
}
