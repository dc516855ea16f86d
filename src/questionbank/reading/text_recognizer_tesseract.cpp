// The recognizer in builds with Tesseract (ORVALIN_WITH_OCR).
#include "questionbank/reading/text_recognizer.h"

#include "platform/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace questionbank {

namespace {

// Debian's Tesseract runs parts of its network on several OpenMP threads. On
// a machine whose cores are busy (the game is running) those threads wait
// for each other and a reading takes four times as long; one thread is
// faster. The settings belong to the calling thread, so they are made by
// whichever thread recognizes.
void UseOneThread()
{
#ifdef _OPENMP
    omp_set_dynamic(1);
    omp_set_num_threads(1);
#endif
}

bool HoldsModel(const QString &dir)
{
    return !dir.isEmpty() && QFileInfo(QDir(dir).filePath(QLatin1String(kRecognitionModelFile))).isFile();
}

} // namespace

bool TextRecognitionBuilt()
{
    return true;
}

QString FindRecognitionModel(const QString &modelDir)
{
    if (!modelDir.isEmpty())
        return HoldsModel(modelDir) ? modelDir : QString();
    QStringList candidates;
    if (QCoreApplication::instance() != nullptr)
        candidates << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tessdata"));
    // Tesseract's own variable names the folder of the models, or (as older
    // versions had it) the folder above it.
    if (const QString prefix = qEnvironmentVariable("TESSDATA_PREFIX"); !prefix.isEmpty())
        candidates << prefix << QDir(prefix).filePath(QStringLiteral("tessdata"));
#ifdef ORVALIN_TESSDATA_DIRS
    candidates << QString::fromUtf8(ORVALIN_TESSDATA_DIRS).split(QLatin1Char(':'), Qt::SkipEmptyParts);
#endif
    for (const QString &dir : candidates) {
        if (HoldsModel(dir))
            return dir;
    }
    return {};
}

QString RecognitionModelMissingMessage()
{
    return QStringLiteral("找不到简体中文识字模型 %1，无法从屏幕读题。"
                          "请安装 tesseract-ocr-chi-sim，或把该文件放在程序旁的 tessdata 文件夹里")
        .arg(QLatin1String(kRecognitionModelFile));
}

struct TextRecognizer::Engine {
    tesseract::TessBaseAPI api;

    void Show(const QImage &prepared, QImage &grey)
    {
        grey = prepared.convertToFormat(QImage::Format_Grayscale8);
        api.SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
        // Screen pictures carry no resolution; saying so keeps Tesseract
        // from warning about it on every picture.
        api.SetSourceResolution(70);
    }
};

namespace {

QString TextAt(tesseract::ResultIterator &it, tesseract::PageIteratorLevel level)
{
    const std::unique_ptr<char[]> text(it.GetUTF8Text(level));
    return text ? QString::fromUtf8(text.get()) : QString();
}

QRect BoxAt(tesseract::ResultIterator &it, tesseract::PageIteratorLevel level)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!it.BoundingBox(level, &left, &top, &right, &bottom))
        return {};
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

} // namespace

TextRecognizer::TextRecognizer(const QString &modelDir) : engine_(std::make_unique<Engine>())
{
    UseOneThread();
    // Tesseract names what it misses only on the standard error: the folder
    // is found here, so that a missing model is said in our words.
    const QString dir = FindRecognitionModel(modelDir);
    if (dir.isEmpty())
        platform::RaiseError(RecognitionModelMissingMessage());
    const QByteArray path = QDir::toNativeSeparators(dir).toLocal8Bit();
    if (engine_->api.Init(path.constData(), "chi_sim", tesseract::OEM_LSTM_ONLY) != 0)
        platform::RaiseError(RecognitionModelMissingMessage());
    // One block of text: the question, maybe with its answer options below.
    engine_->api.SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
}

TextRecognizer::~TextRecognizer()
{
    engine_->api.End();
}

QString TextRecognizer::Recognize(const QImage &prepared, int *confidence)
{
    UseOneThread();
    QImage grey;
    engine_->Show(prepared, grey);
    const std::unique_ptr<char[]> text(engine_->api.GetUTF8Text());
    if (confidence != nullptr)
        *confidence = engine_->api.MeanTextConf();
    engine_->api.Clear();
    return text ? QString::fromUtf8(text.get()) : QString();
}

QList<RecognizedLine> TextRecognizer::RecognizeLines(const QImage &prepared)
{
    UseOneThread();
    QImage grey;
    engine_->Show(prepared, grey);
    QList<RecognizedLine> lines;
    if (engine_->api.Recognize(nullptr) == 0) {
        const std::unique_ptr<tesseract::ResultIterator> it(engine_->api.GetIterator());
        if (it && !it->Empty(tesseract::RIL_WORD)) {
            do {
                if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
                    lines.append({TextAt(*it, tesseract::RIL_TEXTLINE), BoxAt(*it, tesseract::RIL_TEXTLINE),
                                  it->Confidence(tesseract::RIL_TEXTLINE), {}});
                }
                if (!lines.isEmpty())
                    lines.back().words.append({TextAt(*it, tesseract::RIL_WORD), BoxAt(*it, tesseract::RIL_WORD),
                                               it->Confidence(tesseract::RIL_WORD)});
            } while (it->Next(tesseract::RIL_WORD));
        }
    }
    engine_->api.Clear();
    return lines;
}

} // namespace questionbank
