// Wave data and spectra of the output history. A spectrum of n values is the magnitude of a
// 2n-point FFT of the newest 2n samples under the window, scaled so that a full-scale sine on a
// bin's centre reads 1; value k covers k x rate / 2n Hz.
#include <cmath>
#include <complex>
#include <vector>

#include "Platform/AudioKit/KitSystem.h"

namespace audiokit
{
namespace
{
// Forward radix-2 FFT, in place and unscaled. The size must be a power of two, which
// ReadSpectrumHistory ensures by checking its count.
void FFT(std::vector<std::complex<double>>& data)
{
    const size_t n = data.size();
    // Puts the samples in bit-reversed order, which the in-place butterflies below need. j is i
    // with its bits mirrored: for n = 8, i = 1 gives j = 4 and i = 3 gives j = 6. Swapping only
    // when i < j handles a pair once; a second swap would undo the first.
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(data[i], data[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1)
    {
        const double angle = -2.0 * M_PI / double(length);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t start = 0; start < n; start += length)
        {
            std::complex<double> w(1.0, 0.0);
            for (size_t k = 0; k < length / 2; ++k)
            {
                // Both inputs are copied out before either slot is overwritten, since the results
                // go back to the same two places.
                const std::complex<double> even = data[start + k];
                const std::complex<double> odd = data[start + k + length / 2] * w;
                data[start + k] = even + odd;
                data[start + k + length / 2] = even - odd;
                w *= step;
            }
        }
    }
}

double Window(int window, size_t i, size_t n)
{
    const double x = double(i) / double(n - 1);
    switch (window)
    {
        case kFFTTriangle: return 1.0 - std::fabs(2.0 * x - 1.0);
        case kFFTHamming: return 0.54 - 0.46 * std::cos(2.0 * M_PI * x);
        case kFFTHanning: return 0.5 - 0.5 * std::cos(2.0 * M_PI * x);
        case kFFTBlackman: return 0.42 - 0.5 * std::cos(2.0 * M_PI * x) + 0.08 * std::cos(4.0 * M_PI * x);
        case kFFTBlackmanHarris:
            return 0.35875 - 0.48829 * std::cos(2.0 * M_PI * x) + 0.14128 * std::cos(4.0 * M_PI * x) - 0.01168 * std::cos(6.0 * M_PI * x);
        default: return 1.0;
    }
}

// The newest `count` samples of one channel, oldest first.
void Newest(const float* ring, size_t ringSize, size_t write, int channels, int channel, size_t count, std::vector<double>& out)
{
    const size_t frames = ringSize / size_t(channels);
    const size_t writeFrame = write / size_t(channels);
    out.resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        // write points just past the newest sample. Adding frames before subtracting keeps the
        // unsigned sum from wrapping while count <= frames: with 8 frames, writeFrame 2 and count
        // 4, the frames read are 6, 7, 0, 1.
        const size_t frame = (writeFrame + frames - count + i) % frames;
        out[i] = ring[frame * size_t(channels) + size_t(channel)];
    }
}
}  // namespace

Result ReadWaveHistory(const float* ring, size_t ringSize, size_t write, int channels, float* values, int count, int channelOffset)
{
    // ringSize and write count floats, not frames. The channelOffset tests come before the
    // division, so channels is at least 1 when it divides.
    if (values == nullptr || count < 1 || channelOffset < 0 || channelOffset >= channels || ringSize == 0 ||
        size_t(count) > ringSize / size_t(channels))
        return kErrInvalidParam;
    std::vector<double> samples;
    Newest(ring, ringSize, write, channels, channelOffset, size_t(count), samples);
    for (int i = 0; i < count; ++i)
        values[i] = float(samples[size_t(i)]);
    return kOK;
}

Result ReadSpectrumHistory(const float* ring, size_t ringSize, size_t write, int channels, float* values, int count,
                           int channelOffset, int window)
{
    // The FFT takes twice count samples, so count must be a power of two and the ring must hold
    // that many frames: count 1024 needs 2048.
    if (values == nullptr || count < 64 || count > 8192 || (count & (count - 1)) != 0 || channelOffset < 0 || channelOffset >= channels ||
        ringSize == 0 || size_t(count) * 2 > ringSize / size_t(channels))
        return kErrInvalidParam;
    const size_t size = size_t(count) * 2;
    std::vector<double> samples;
    Newest(ring, ringSize, write, channels, channelOffset, size, samples);
    std::vector<std::complex<double>> data(size);
    double windowSum = 0.0;
    for (size_t i = 0; i < size; ++i)
    {
        const double w = Window(window, i, size);
        windowSum += w;
        data[i] = samples[i] * w;
    }
    FFT(data);
    // A real sine of amplitude 1 splits into two mirrored bins of magnitude windowSum / 2, hence
    // the factor 2. For 128 samples under the rectangular window the bin reads 64, and 64 x 2 /
    // 128 = 1.
    const double scale = windowSum > 0.0 ? 2.0 / windowSum : 0.0;
    for (int k = 0; k < count; ++k)
        values[k] = float(std::abs(data[size_t(k)]) * scale);
    return kOK;
}
}  // namespace audiokit
