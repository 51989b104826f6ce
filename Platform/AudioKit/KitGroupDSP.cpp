// Channel groups, DSP units and 3D reverbs.
#include <algorithm>
#include <cstring>

#include "Platform/AudioKit/KitEffects.h"
#include "Platform/AudioKit/KitSystem.h"

namespace audiokit
{
ChannelGroup::~ChannelGroup() = default;

Result ChannelGroup::release()
{
    // No member is touched after this call, so the group may be gone by the time it returns.
    m_System->ReleaseGroup(this);
    return kOK;
}

Result ChannelGroup::setVolume(float volume)
{
    // Written as a negation so that NaN, which fails every comparison, is refused as well; the
    // upper bound also stops infinity.
    if (!(volume >= 0.0f) || volume > 1e6f)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_System->Lock());
    m_Volume = volume;
    return kOK;
}

Result ChannelGroup::getVolume(float* volume)
{
    if (volume == nullptr)
        return kErrInvalidParam;
    *volume = m_Volume;
    return kOK;
}

Result ChannelGroup::setMute(bool mute)
{
    std::lock_guard<std::recursive_mutex> lock(m_System->Lock());
    m_Mute = mute;
    return kOK;
}

Result ChannelGroup::setPaused(bool paused)
{
    std::lock_guard<std::recursive_mutex> lock(m_System->Lock());
    m_Paused = paused;
    return kOK;
}

// Moves a group with its whole subtree below this one. If A holds B, then B.addGroup(A) walks from
// B to A, meets the group being moved and is refused; without that, walks along the parents would
// never end. The checks come before any change, so a refused call leaves the tree as it was.
Result ChannelGroup::addGroup(ChannelGroup* group)
{
    if (group == nullptr || group == this)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_System->Lock());
    // Refuse a cycle: this group must not sit below the one being moved.
    for (ChannelGroup* ancestor = this; ancestor != nullptr; ancestor = ancestor->m_Parent)
        if (ancestor == group)
            return kErrDSPConnection;
    // Leaving the old parent first keeps m_Parent and m_Children in agreement and a group in one
    // list only. Adding a group to its present parent just moves it to the end.
    if (group->m_Parent != nullptr)
    {
        auto& siblings = group->m_Parent->m_Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), group), siblings.end());
    }
    group->m_Parent = this;
    m_Children.push_back(group);
    // Joining a parent reconnects the head's output, which undoes an earlier disconnectAll on that
    // head.
    group->m_Head->m_OutputConnected = true;
    return kOK;
}

Result ChannelGroup::getParentGroup(ChannelGroup** group)
{
    if (group == nullptr)
        return kErrInvalidParam;
    *group = m_Parent;
    return kOK;
}

// Appends a unit to the end of this group's chain. A head unit is refused because it belongs to
// its group and is held in m_Head, not in a chain.
Result ChannelGroup::addDSP(DSP* dsp)
{
    if (dsp == nullptr || dsp->m_HeadOf != nullptr)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_System->Lock());
    // Takes the unit out of its former chain, so it is never listed twice; adding it again to the
    // same group moves it to the end. remove() locks again on this thread, which the recursive
    // mutex allows.
    dsp->remove();
    dsp->m_Chain = this;
    m_Chain.push_back(dsp);
    return kOK;
}

Result ChannelGroup::getDSPHead(DSP** dsp)
{
    if (dsp == nullptr)
        return kErrInvalidParam;
    *dsp = m_Head;
    return kOK;
}

Result ChannelGroup::getName(std::string* name)
{
    if (name == nullptr)
        return kErrInvalidParam;
    *name = m_Name;
    return kOK;
}

Result ChannelGroup::getWaveData(float* values, int count, int channelOffset)
{
    // Held across the whole read so that the samples and the write position belong to the same
    // moment.
    std::lock_guard<std::recursive_mutex> lock(m_System->Lock());
    // The history belongs to the system and records one mix, so only the master group can answer
    // for it.
    if (this != m_System->m_Master)
        return kErrUnsupported;
    return ReadWaveHistory(m_System->m_History.data(), m_System->m_History.size(), m_System->m_HistoryWrite, m_System->m_OutputChannels, values, count, channelOffset);
}

Result ChannelGroup::getSpectrum(float* values, int count, int channelOffset, int window)
{
    std::lock_guard<std::recursive_mutex> lock(m_System->Lock());
    if (this != m_System->m_Master)
        return kErrUnsupported;
    return ReadSpectrumHistory(m_System->m_History.data(), m_System->m_History.size(), m_System->m_HistoryWrite, m_System->m_OutputChannels, values, count, channelOffset,
                               window);
}

// --- DSP ---
DSP::~DSP() = default;

Result DSP::release()
{
    // A head lives and goes with its group; releasing it alone would leave the group's m_Head
    // pointing at nothing.
    if (m_HeadOf != nullptr)
        return kErrBadCommand;
    m_System->ReleaseDSP(this);
    return kOK;
}

Result DSP::setBypass(bool bypass)
{
    std::lock_guard<std::recursive_mutex> lock(m_System->Lock());
    m_Bypass = bypass;
    return kOK;
}

Result DSP::getBypass(bool* bypass)
{
    if (bypass == nullptr)
        return kErrInvalidParam;
    *bypass = m_Bypass;
    return kOK;
}

// Tells two failures apart: kErrUnsupported when the unit has no built-in effect, kErrInvalidParam
// when the effect refuses the index.
Result DSP::setParameter(int index, float value)
{
    std::lock_guard<std::recursive_mutex> lock(m_System->Lock());
    if (m_Effect == nullptr)
        return kErrUnsupported;
    return m_Effect->SetParameter(index, value) ? kOK : kErrInvalidParam;
}

Result DSP::getParameter(int index, float* value)
{
    if (value == nullptr)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_System->Lock());
    if (m_Effect == nullptr)
        return kErrUnsupported;
    return m_Effect->GetParameter(index, value) ? kOK : kErrInvalidParam;
}

// Succeeds on a unit that is in no chain, so addDSP and disconnectAll can call it without asking
// first.
Result DSP::remove()
{
    std::lock_guard<std::recursive_mutex> lock(m_System->Lock());
    if (m_Chain != nullptr)
    {
        // Two members share a name: the unit's m_Chain points to its group, and the group's
        // m_Chain is the list of units. Both sides change under one lock, so a walk over the list
        // never meets a unit that thinks it is elsewhere.
        auto& chain = m_Chain->m_Chain;
        chain.erase(std::remove(chain.begin(), chain.end(), this), chain.end());
        m_Chain = nullptr;
    }
    return kOK;
}

// A head only has its output marked as disconnected and stays with its group until addGroup joins
// it again. Any other unit leaves its chain and comes back through addDSP.
Result DSP::disconnectAll(bool inputs, bool outputs)
{
    std::lock_guard<std::recursive_mutex> lock(m_System->Lock());
    if (outputs)
    {
        if (m_HeadOf != nullptr)
            m_OutputConnected = false;
        else
            remove();
    }
    return kOK;
}

Result DSP::setUserData(void* userData)
{
    m_UserData = userData;
    return kOK;
}

Result DSP::getUserData(void** userData)
{
    if (userData == nullptr)
        return kErrInvalidParam;
    *userData = m_UserData;
    return kOK;
}

Result DSP::getType(int* type)
{
    if (type == nullptr)
        return kErrInvalidParam;
    *type = m_Type;
    return kOK;
}

// Works in place, with a built-in effect taking precedence over the read callback; with neither,
// the block passes unchanged. m_Bypass is not looked at here, so the caller has to skip a bypassed
// unit. For the callback, 512 stereo frames make a scratch copy of 1024 floats, and later blocks
// of that size reuse its storage.
void DSP::Process(float* buffer, unsigned frames, int channels)
{
    if (m_Effect != nullptr)
    {
        m_Effect->Process(buffer, frames, channels);
        return;
    }
    if (m_Description.read == nullptr)
        return;
    // The callback reads the input copy and writes the output in place; when it leaves the
    // output alone, the block passes unchanged.
    m_Scratch.assign(buffer, buffer + size_t(frames) * channels);
    // Lives on the stack, so the callback may use it only during the call. The unit is reached
    // through instance.
    DSPState state;
    state.instance = this;
    m_Description.read(&state, m_Scratch.data(), buffer, frames, channels, channels);
}

// --- Reverb3D ---
Result Reverb3D::release()
{
    m_System->ReleaseReverb(this);
    return kOK;
}

Result Reverb3D::set3DAttributes(const Vector* position, float minDistance, float maxDistance)
{
    // The negated tests refuse NaN too. Equal distances pass, so 5 and 5 is accepted while 5 and 4
    // is not; code that divides by the difference must allow for zero.
    if (!(minDistance >= 0.0f) || !(maxDistance >= minDistance))
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_System->Lock());
    // A null position keeps the present one, so the distances can be changed alone.
    if (position != nullptr)
        m_Position = *position;
    m_MinDistance = minDistance;
    m_MaxDistance = maxDistance;
    return kOK;
}

// Each pointer may be null to skip that value. Those asked for are read under one lock and so
// belong to the same set3DAttributes call.
Result Reverb3D::get3DAttributes(Vector* position, float* minDistance, float* maxDistance)
{
    std::lock_guard<std::recursive_mutex> lock(m_System->Lock());
    if (position != nullptr)
        *position = m_Position;
    if (minDistance != nullptr)
        *minDistance = m_MinDistance;
    if (maxDistance != nullptr)
        *maxDistance = m_MaxDistance;
    return kOK;
}

Result Reverb3D::setProperties(const ReverbProperties* properties)
{
    if (properties == nullptr)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_System->Lock());
    // Copied whole and without a range check; the caller's structure is not needed afterwards.
    m_Properties = *properties;
    return kOK;
}

Result Reverb3D::getProperties(ReverbProperties* properties)
{
    if (properties == nullptr)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_System->Lock());
    *properties = m_Properties;
    return kOK;
}

Result Reverb3D::setActive(bool active)
{
    std::lock_guard<std::recursive_mutex> lock(m_System->Lock());
    m_Active = active;
    return kOK;
}

Result Reverb3D::getActive(bool* active)
{
    if (active == nullptr)
        return kErrInvalidParam;
    *active = m_Active;
    return kOK;
}
}  // namespace audiokit
