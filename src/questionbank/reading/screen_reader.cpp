#include "questionbank/reading/screen_reader.h"

#include "platform/error.h"
#include "questionbank/reading/text_recognizer.h"

#include <memory>

namespace questionbank {

// Lives on the reader's thread; owns the recognizer there.
class ScreenReaderWorker : public QObject {
public:
    void Load(const QString &modelDir)
    {
        try {
            recognizer_ = std::make_unique<TextRecognizer>(modelDir);
        } catch (const platform::Error &error) {
            loadFailure_ = error.message();
        }
    }

    // The text read, or the reason nothing could be read.
    std::pair<QString, QString> Read(const QImage &picture)
    {
        if (!recognizer_)
            return {QString(), loadFailure_};
        try {
            return {ReadQuestionText(*recognizer_, picture), QString()};
        } catch (const platform::Error &error) {
            return {QString(), error.message()};
        } catch (const std::exception &) {
            return {QString(), QStringLiteral("读题失败：内存不足或图片无法处理")};
        }
    }

private:
    std::unique_ptr<TextRecognizer> recognizer_;
    QString loadFailure_;
};

ScreenReader::ScreenReader(const QString &modelDir, QObject *parent)
    : QObject(parent), worker_(new ScreenReaderWorker)
{
    thread_.setObjectName(QStringLiteral("screen reader"));
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
    QMetaObject::invokeMethod(worker_, [worker = worker_, modelDir] { worker->Load(modelDir); },
                              Qt::QueuedConnection);
}

ScreenReader::~ScreenReader()
{
    thread_.quit();
    thread_.wait();
}

bool ScreenReader::Read(const QImage &picture)
{
    if (busy_)
        return false;
    busy_ = true;
    QMetaObject::invokeMethod(
        worker_,
        [worker = worker_, picture, reader = this] {
            const auto [text, failure] = worker->Read(picture);
            // Back to the reader's own thread; dropped if the reader is gone.
            QMetaObject::invokeMethod(reader, [reader, text, failure] { reader->Finish(text, failure); },
                                      Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    return true;
}

void ScreenReader::Finish(const QString &text, const QString &failure)
{
    busy_ = false;
    if (failure.isEmpty())
        emit TextRead(text);
    else
        emit ReadFailed(failure);
}

} // namespace questionbank
