#pragma once
// Prints Google Benchmark's table, then every run's time per operation and its ratio to the run
// of the named peer. A benchmark run several times (--benchmark_repetitions) counts with its
// fastest run, the one least disturbed by the rest of the machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // scale turns a run's adjusted real time (in its unit) into the time per operation; with
    // cpuTime, its CPU time (of the benchmark's thread) instead.
    RatioReporter(std::string title, std::string unit, std::string peer, double scale, bool cpuTime = false)
        : m_Title(std::move(title)), m_Unit(std::move(unit)), m_Peer(std::move(peer)), m_Scale(scale), m_CpuTime(cpuTime)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (run.run_type != Run::RT_Iteration)
                continue;
            // A run that failed has no time: it reports as failed, never as a figure of 0.
            if (run.error_occurred)
            {
                m_Failed.push_back(run.benchmark_name());
                continue;
            }
            if (run.iterations <= 0)
                continue;
            const double time = (m_CpuTime ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime()) * m_Scale;
            Result* kept = nullptr;
            for (Result& result : m_Results)
                if (result.name == run.benchmark_name())
                    kept = &result;
            if (kept == nullptr)
                m_Results.push_back({run.benchmark_name(), run.run_name.function_name, time, 1,
                                     {run.family_index, run.per_family_instance_index}});
            else
            {
                kept->timePerOperation = std::min(kept->timePerOperation, time);
                ++kept->runs;
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // Interleaved repetitions report in no fixed order: the table keeps the order of registration.
        std::stable_sort(m_Results.begin(), m_Results.end(),
                         [](const Result& a, const Result& b) { return a.order < b.order; });
        double peerTime = 0;
        for (const Result& result : m_Results)
        {
            // The peer is named with or without what the run's options add ("/iterations:3").
            if (result.name == m_Peer || result.functionName == m_Peer)
                peerTime = result.timePerOperation;
        }
        const int runs = m_Results.empty() ? 1 : m_Results.front().runs;
        const std::string title = runs > 1 ? m_Title + ", best of " + std::to_string(runs) : m_Title;
        std::printf("\n%-40s %12s %10s\n", title.c_str(), m_Unit.c_str(), ("vs " + m_Peer).c_str());
        for (const Result& result : m_Results)
            std::printf("%-40s %12.2f %9.2fx\n", result.name.c_str(), result.timePerOperation,
                        peerTime > 0 ? result.timePerOperation / peerTime : 0.0);
        for (const std::string& name : m_Failed)
            std::printf("%-40s %12s\n", name.c_str(), "failed");
    }

    bool AnyFailed() const { return !m_Failed.empty(); }

private:
    struct Result
    {
        std::string name;
        std::string functionName;
        double timePerOperation;  // the fastest run's
        int runs;
        std::pair<int64_t, int64_t> order;  // the benchmark's family and instance
    };
    std::string m_Title, m_Unit, m_Peer;
    double m_Scale;
    bool m_CpuTime;
    std::vector<Result> m_Results;
    std::vector<std::string> m_Failed;
};
