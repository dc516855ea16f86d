#include "questionbank/reading/screen_reader.h"

#include "platform/error.h"
#include "questionbank/reading/question_reading.h"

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

    // What was read, or the reason nothing could be read.
    std::pair<PanelReading, QString> Read(const QImage &picture)
    {
        if (!recognizer_)
            return {PanelReading(), loadFailure_};
        // Nothing thrown here may end the thread: whatever it is, it is said.
        try {
            return {ReadQuestion(*recognizer_, picture), QString()};
        } catch (...) {
            return {PanelReading(), platform::ExceptionMessage(std::current_exception())};
        }
    }

private:
    std::unique_ptr<TextRecognizer> recognizer_;
    QString loadFailure_;
};

ScreenReader::ScreenReader(const QString &modelDir, QObject *parent)
    : QObject(parent), modelDir_(modelDir), worker_(new ScreenReaderWorker)
{
    thread_.setObjectName(QStringLiteral("screen reader"));
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
}

void ScreenReader::LoadModel()
{
    if (modelRequested_)
        return;
    modelRequested_ = true;
    QMetaObject::invokeMethod(
        worker_,
        [worker = worker_, modelDir = modelDir_, reader = this] {
            worker->Load(modelDir);
            // Back to the reader's own thread; dropped if the reader is gone.
            QMetaObject::invokeMethod(
                reader,
                [reader] {
                    reader->modelReady_ = true;
                    emit reader->ModelLoaded();
                },
                Qt::QueuedConnection);
        },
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
    // The worker's queue keeps the order: the model is there before the
    // picture is read.
    LoadModel();
    QMetaObject::invokeMethod(
        worker_,
        [worker = worker_, picture, reader = this] {
            const auto [reading, failure] = worker->Read(picture);
            // Back to the reader's own thread; dropped if the reader is gone.
            QMetaObject::invokeMethod(
                reader, [reader, reading = reading, failure = failure] { reader->Finish(reading, failure); },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    return true;
}

void ScreenReader::Finish(const PanelReading &reading, const QString &failure)
{
    busy_ = false;
    if (failure.isEmpty())
        emit TextRead(reading.candidates.value(0), reading.candidates, reading.optionTexts);
    else
        emit ReadFailed(failure);
}

} // namespace questionbank
