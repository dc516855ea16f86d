// The recognizer in builds with Tesseract (ORVALIN_WITH_OCR).
#include "questionbank/reading/text_recognizer.h"

#include "platform/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <tesseract/baseapi.h>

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
};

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
    const QImage grey = prepared.convertToFormat(QImage::Format_Grayscale8);
    engine_->api.SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
    // Screen pictures carry no resolution; saying so keeps Tesseract from
    // warning about it on every picture.
    engine_->api.SetSourceResolution(70);
    const std::unique_ptr<char[]> text(engine_->api.GetUTF8Text());
    if (confidence != nullptr)
        *confidence = engine_->api.MeanTextConf();
    engine_->api.Clear();
    return text ? QString::fromUtf8(text.get()) : QString();
}

} // namespace questionbank
