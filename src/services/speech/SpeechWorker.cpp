/*
 * Runs one thread that sleeps until a line waits, takes it out of a single slot, synthesizes it
 * and passes the result to a callback. The slot, the newest number and the ending flag are shared
 * under one mutex.
 */
#include "services/speech/SpeechWorker.h"

namespace services::speech {

// The thread is the last member declared, so the mutex and the slot exist before Run() uses them.
SpeechWorker::SpeechWorker(Done done) : done(std::move(done)), thread([this] { Run(); }) {}

SpeechWorker::~SpeechWorker() {
    {
        std::lock_guard lock(mutex);
        ending = true;
        waiting.reset();
    }
    wake.notify_one();
    thread.join();
}

void SpeechWorker::Say(std::uint64_t line, std::string text, std::string language) {
    {
        std::lock_guard lock(mutex);
        waiting = Line{line, std::move(text), std::move(language)};
        newest = line;
    }
    wake.notify_one();
}

void SpeechWorker::Hush() {
    std::lock_guard lock(mutex);
    waiting.reset();
    ++newest; // what is being made is older now
}

void SpeechWorker::Run() {
    for (;;) {
        Line line;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return ending || waiting.has_value(); });
            if (ending) {
                return;
            }
            line = std::move(*waiting);
            waiting.reset();
        }
        // Takes the mutex itself, so Run() must not hold it during Synthesize.
        const auto stale = [this, number = line.number] {
            std::lock_guard lock(mutex);
            return ending || newest != number;
        };
        Speech speech;
        std::string error;
        if (Synthesize(line.text, line.language, speech, stale, error)) {
            done(line.number, std::move(speech), std::string());
        } else if (!error.empty()) {
            // An empty error means the line was cancelled, and the callback hears nothing of it.
            done(line.number, Speech{}, std::move(error));
        }
    }
}

} // namespace services::speech
