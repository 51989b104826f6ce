#pragma once
// Prints Google Benchmark's table, then every run's time per operation and its ratio to the run
// of the named peer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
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
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_Results.push_back(
                    {run.benchmark_name(), run.run_name.function_name,
                     (m_CpuTime ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime()) * m_Scale});
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        double peerTime = 0;
        for (const Result& result : m_Results)
        {
            // The peer is named with or without what the run's options add ("/iterations:3").
            if (result.name == m_Peer || result.functionName == m_Peer)
                peerTime = result.timePerOperation;
        }
        std::printf("\n%-40s %12s %10s\n", m_Title.c_str(), m_Unit.c_str(), ("vs " + m_Peer).c_str());
        for (const Result& result : m_Results)
            std::printf("%-40s %12.2f %9.2fx\n", result.name.c_str(), result.timePerOperation,
                        peerTime > 0 ? result.timePerOperation / peerTime : 0.0);
    }

private:
    struct Result
    {
        std::string name;
        std::string functionName;
        double timePerOperation;
    };
    std::string m_Title, m_Unit, m_Peer;
    double m_Scale;
    bool m_CpuTime;
    std::vector<Result> m_Results;
};
