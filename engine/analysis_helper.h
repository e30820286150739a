#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace crossover::engine {

// A thread kept for the analysis an evaluation runs beside its own, so that a
// front end that evaluates at every keystroke does not start one each time.
// Its tasks run one after another, in the order given.
class AnalysisHelper {
public:
    AnalysisHelper() = default;
    AnalysisHelper(const AnalysisHelper&) = delete;
    AnalysisHelper& operator=(const AnalysisHelper&) = delete;
    // Waits for the tasks given, then ends the thread.
    ~AnalysisHelper();

    // The task's result, or what it threw, when it has run on the helper's thread.
    template <typename Task>
    auto Run(Task task) -> std::future<decltype(task())>
    {
        auto packaged = std::make_shared<std::packaged_task<decltype(task())()>>(std::move(task));
        std::future<decltype(task())> result = packaged->get_future();
        Post([packaged] { (*packaged)(); });
        return result;
    }

private:
    void Post(std::function<void()> job);
    void Serve();

    std::mutex mutex_;
    std::condition_variable woken_;
    std::deque<std::function<void()>> jobs_;
    bool ending_ = false;
    std::thread thread_;  // started with the first task
};

}  // namespace crossover::engine
