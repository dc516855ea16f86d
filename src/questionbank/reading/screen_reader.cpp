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
        } catch (...) {
            loadFailure_ = platform::ExceptionMessage(std::current_exception());
        }
    }

    // The text read, or the reason nothing could be read.
    std::pair<QString, QString> Read(const QImage &picture)
    {
        if (!recognizer_)
            return {QString(), loadFailure_};
        // Nothing thrown here may end the thread: whatever it is, it is said.
        try {
            return {ReadQuestionText(*recognizer_, picture), QString()};
        } catch (...) {
            return {QString(), platform::ExceptionMessage(std::current_exception())};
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
