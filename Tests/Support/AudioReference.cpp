/*
 * Hands audio work to a Python script and turns what it prints into C++ values. The measuring
 * functions build a command line, run it through RunAudioReference and parse the
 * whitespace-separated text that comes back. A failed run yields empty text, on which those
 * parsers leave their results at the defaults.
 */
#include "Tests/Support/AudioReference.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace audiotest
{
std::string RunAudioReference(const std::string& arguments)
{
    // The shell parses the arguments, so callers put quotes around the paths they pass.
    const std::string command = std::string("/usr/bin/python3 '") + KORVA_AUDIO_REFERENCE_SCRIPT + "' " + arguments;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return std::string();
    std::string output;
    char buffer[65536];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, count);
    // The exit status is known only once the pipe is closed; output already read is dropped when
    // it is not 0.
    return pclose(pipe) == 0 ? output : std::string();
}

std::string MakeSineWav(const std::string& folder, const std::string& name, float frequency, int rate, float seconds, float amplitude,
                        int channels, int bits)
{
    const std::string path = folder + "/" + name;
    std::ostringstream arguments;
    // Streamed numbers keep six significant digits: 12345.678 reaches the script as 12345.7.
    arguments << "sine '" << path << "' --freq " << frequency << " --rate " << rate << " --seconds " << seconds << " --amp " << amplitude
              << " --channels " << channels << " --bits " << bits;
    RunAudioReference(arguments.str());
    return path;
}

Analysis AnalyzeWav(const std::string& path, long start, long frames, double threshold)
{
    std::ostringstream arguments;
    arguments << "analyze '" << path << "' --start " << start << " --frames " << frames << " --threshold " << threshold;
    std::istringstream lines(RunAudioReference(arguments.str()));
    Analysis analysis;
    std::string key;
    while (lines >> key)
    {
        // This key has no channel number after it, so it must be handled before one is read.
        if (key == "bin_hz")
        {
            lines >> analysis.binHz;
            continue;
        }
        size_t channel = 0;
        lines >> channel;
        auto& target = key == "rms" ? analysis.rms : analysis.peakHz;
        if (key == "first")
        {
            long value = 0;
            lines >> value;
            if (analysis.firstFrame.size() <= channel)
                analysis.firstFrame.resize(channel + 1);
            analysis.firstFrame[channel] = value;
            continue;
        }
        double value = 0.0;
        lines >> value;
        // Channels may come in any order: "rms 1 0.5" on an empty vector makes two entries, 0 and
        // 0.5.
        if (target.size() <= channel)
            target.resize(channel + 1);
        target[channel] = value;
    }
    return analysis;
}

DecodedSamples ReferenceDecode(const std::string& path, long limit)
{
    std::ostringstream arguments;
    arguments << "samples '" << path << "' --limit " << limit;
    std::istringstream lines(RunAudioReference(arguments.str()));
    DecodedSamples decoded;
    std::string key;
    // The labels are read into key and ignored; the order of the three numbers is what counts.
    lines >> key >> decoded.rate >> key >> decoded.channels >> key >> decoded.frames;
    float value;
    while (lines >> value)
        decoded.samples.push_back(value);
    return decoded;
}

double BiquadGain(const std::string& type, double cutoff, double q, double frequency, double rate)
{
    std::ostringstream arguments;
    arguments << "biquad --type " << type << " --cutoff " << cutoff << " --q " << q << " --freq " << frequency << " --rate " << rate;
    std::istringstream lines(RunAudioReference(arguments.str()));
    std::string key;
    // Stays -1 when the script prints nothing, which no real magnitude can be.
    double gain = -1.0;
    lines >> key >> gain;
    return gain;
}

std::vector<unsigned char> ReadFileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, as an empty file does.
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

bool RunCommand(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}
}  // namespace audiotest
