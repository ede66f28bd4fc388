// The currency ledger: a credit and a debit as the game makes them (enciphered read, write,
// save with its fsync, then the notifications), with two listeners that re-read their balance
// as the coin and diamond displays do, and a plain balance read.
#include "engine/Log.h"
#include "game/core/CurrencyController.h"
#include "services/prefs/PrefsStorage.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using game::CurrencyController;

class LedgerFixture : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kisah-ledger-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr ||
            !services::PrefsStorage::Open({.dataDir = pattern})) {
            std::abort();
        }
        dir = pattern;
        CurrencyController::SetBalance(CurrencyController::COINS, 1000);
        CurrencyController::SetBalance(CurrencyController::DIAMONDS, 1000);
        coinDisplay = CurrencyController::onBalanceChanged.Connect([] {
            benchmark::DoNotOptimize(CurrencyController::GetBalance(CurrencyController::COINS));
        });
        diamondDisplay = CurrencyController::onBalanceChanged.Connect([] {
            benchmark::DoNotOptimize(CurrencyController::GetBalance(CurrencyController::DIAMONDS));
        });
    }

    void TearDown(const benchmark::State&) override {
        coinDisplay.Disconnect();
        diamondDisplay.Disconnect();
        services::PrefsStorage::Close();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

private:
    std::filesystem::path dir;
    engine::Connection coinDisplay;
    engine::Connection diamondDisplay;
};

BENCHMARK_DEFINE_F(LedgerFixture, LedgerCredit)(benchmark::State& state) {
    for (auto _ : state) {
        CurrencyController::CreditBalance(CurrencyController::COINS, 1);
    }
}
BENCHMARK_REGISTER_F(LedgerFixture, LedgerCredit)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Alternates a debit and a credit so the balance never runs out.
BENCHMARK_DEFINE_F(LedgerFixture, LedgerDebitThenCredit)(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(CurrencyController::DebitBalance(CurrencyController::DIAMONDS, 3));
        CurrencyController::CreditBalance(CurrencyController::DIAMONDS, 3);
    }
}
BENCHMARK_REGISTER_F(LedgerFixture, LedgerDebitThenCredit)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_DEFINE_F(LedgerFixture, LedgerGetBalance)(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(CurrencyController::GetBalance(CurrencyController::COINS));
    }
}
BENCHMARK_REGISTER_F(LedgerFixture, LedgerGetBalance)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
