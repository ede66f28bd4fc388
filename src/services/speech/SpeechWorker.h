#pragma once
// The reading voice's thread: it makes speech from text, one line at a time, so the main
// thread only hands a line over and later plays what comes back. A new line replaces one
// still waiting and stops one being made, so the voice never falls behind the screen. What is
// made goes to `done` on this thread; the owner hands it to the main thread.

#include "services/speech/Espeak.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace services::speech {

class SpeechWorker {
public:
    // Called on the worker with the line's number and its speech (or the reason it failed).
    using Done = std::function<void(std::uint64_t line, Speech speech, std::string error)>;

    explicit SpeechWorker(Done done);
    ~SpeechWorker(); // stops what is being made and joins
    SpeechWorker(const SpeechWorker&) = delete;
    SpeechWorker& operator=(const SpeechWorker&) = delete;

    void Say(std::uint64_t line, std::string text, std::string language);
    // Drops what waits and stops what is being made (the player silenced the voice).
    void Hush();

private:
    struct Line {
        std::uint64_t number = 0;
        std::string text;
        std::string language;
    };
    void Run();

    Done done;
    std::mutex mutex;
    std::condition_variable wake;
    std::optional<Line> waiting;
    std::uint64_t newest = 0; // the last line asked for; older ones stop
    bool ending = false;
    std::thread thread;
};

} // namespace services::speech
