/*
 * Runs the player's frames and keeps the state that outlives one: the pause state, the target
 * frame rate, the profiler totals and whether a drawn frame still waits to be presented.
 * PlayerLoop updates the time first, then runs fixed steps, GUI events, script updates, animation,
 * late updates, particles and skinning, and draws after them, so that the picture shows what they
 * moved. Many managers are optional, and their step is skipped when they do not exist. Depending
 * on the device, a frame is presented at the end of its own loop or at the start of the next.
 */
#include "Runtime/Misc/PlayerLoop.h"

#include "Runtime/Graphics/ProceduralMaterial/SubstanceSystem.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "PlatformDependent/CommonWebPlugin/KorvaWebStream.h"
#include "PlatformDependent/iPhonePlayer/GameCenter.h"
#include "PlatformDependent/iPhonePlayer/PluginMessageQueue.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Filters/Renderer/SkinnedMeshRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderTexturePool.h"
#include "Runtime/Graphics/VideoTexture.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/TextMeshGenerator.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Math/INavMeshManager.h"
#include "Runtime/Math/ManagerSlots.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Misc/GameObjectMessages.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/UserAuthorizationManager.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/ThreadCpuClock.h"
// The screen manager applies its pending requests once per frame.
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"

namespace
{
bool gMainLoopRecursionGuard = false;
// Set once RenderAndPresent has drawn a frame and cleared when it is presented; in between, the
// frame may wait for the next PlayerLoop.
bool gFramePendingPresent = false;
bool gFirstFramePresented = false;
FrameProfilerTotals gFrameProfilerTotals;
PlayerPauseState gPauseState = kPlayerRunning;
int gTargetFrameRate = -1;
int gFontFrameCounter = 0;
TargetFrameRateChanged gTargetFrameRateChanged = nullptr;

// The thread CPU clock's system call, of about a microsecond here: what an empty scope reads on
// it (the median of a few), taken off a scope's CPU time for its reads that were that call. A
// step of a few microseconds of scripts would otherwise count the clock about as much as itself.
uint64_t EmptyScopeCpuTicks()
{
    // Measured once, by the first scope that keeps CPU time, and reused for the rest of the run.
    // Index 7 of the 15 sorted samples is the median, so a few samples disturbed by an
    // interruption do not shift it.
    static const uint64_t ticks = [] {
        uint64_t samples[15];
        for (uint64_t& sample : samples)
        {
            // The same four reads in the same order as a ProfilerScope makes: CPU, monotonic,
            // monotonic, CPU. If the scope's reads change, these have to change with them.
            const uint64_t cpuStart = ThreadCpuClock::KernelNanoseconds(CLOCK_THREAD_CPUTIME_ID);
            ThreadCpuClock::KernelNanoseconds(CLOCK_MONOTONIC);
            ThreadCpuClock::KernelNanoseconds(CLOCK_MONOTONIC);
            sample = ThreadCpuClock::KernelNanoseconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart;
        }
        std::sort(std::begin(samples), std::end(samples));
        return samples[7];
    }();
    return ticks;
}

// The main thread's, made by its first scope.
ThreadCpuClock& MainThreadCpuClock()
{
    static ThreadCpuClock clock;
    return clock;
}

// Adds the duration of its scope to one total, and its thread CPU time where that is kept.
class ProfilerScope
{
public:
    // The members are initialized in the order of their declaration: m_Cpu has to stand before
    // m_CpuStart, which tests it, and m_Start comes last so that the monotonic time starts after
    // the CPU clock's read. Totals from kCpuTimedCount on get the monotonic time only.
    explicit ProfilerScope(FrameProfilerTotals::Total total)
        : m_Total(total), m_Cpu(total < FrameProfilerTotals::kCpuTimedCount),
          m_CpuStart(m_Cpu ? MainThreadCpuClock().Read() : ThreadCpuClock::Reading{}), m_Start(ThreadCpuClock::KernelNanoseconds(CLOCK_MONOTONIC))
    {
    }
    ~ProfilerScope()
    {
        // Read before the CPU clock, the reverse of the constructor's order, so that the monotonic
        // interval stays inside the CPU one.
        const uint64_t end = ThreadCpuClock::KernelNanoseconds(CLOCK_MONOTONIC);
        gFrameProfilerTotals.ticks[m_Total] += end - m_Start;
        if (!m_Cpu)
            return;
        const ThreadCpuClock::Reading cpuEnd = MainThreadCpuClock().Read();
        const uint64_t cpu = cpuEnd.nanoseconds - m_CpuStart.nanoseconds;
        // The measured cost is that of two system calls, so each read that was one counts for
        // half. With a cost of 1000 and one such read, 500 is taken off: a CPU time of 3400
        // becomes 2900, and if only 2700 passed on the monotonic clock, 2700 is added. The values
        // are unsigned, hence the test for a cost above the CPU time below.
        const uint64_t clock = EmptyScopeCpuTicks() * (int(m_CpuStart.systemCall) + int(cpuEnd.systemCall)) / 2;
        // The thread gets no more CPU time than passes: the monotonic reads lie inside the CPU
        // clock's, so a scope the thread ran through is its monotonic time, without any of the
        // CPU clock's own cost. A scope the thread was taken off in is its CPU time less that
        // cost.
        const uint64_t cpuLessClock = cpu > clock ? cpu - clock : 0;
        gFrameProfilerTotals.cpuTicks[m_Total] += std::min(cpuLessClock, end - m_Start);
    }

private:
    FrameProfilerTotals::Total m_Total;
    bool m_Cpu;
    ThreadCpuClock::Reading m_CpuStart;
    uint64_t m_Start;
};

// Null when the slot is empty. The cast is unchecked, so the slot has to be one that holds a
// GameManager.
GameManager* ManagerInSlot(int slot)
{
    return static_cast<GameManager*>(GetManagerByIndexIfExists(slot));
}

// The pointer's messages to the objects under it, when the build's scripts take mouse events.
void SendMouseEventsToScripts(bool mouseUsed)
{
    const BuildSettings* build = GetBuildSettingsIfExists();
    ScriptingManager* scripting = GetScriptingManagerIfExists();
    if (build == nullptr || !build->usesOnMouseEvents || scripting == nullptr)
        return;
    ScriptingMethod* method = scripting->GetCommonClasses().sendMouseEvents;
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.arguments.AddInt(mouseUsed ? 1 : 0);  // the GUI took the pointer
    invocation.arguments.AddInt(1);  // cameras that render into textures are skipped
    invocation.Invoke();
}

// The mask tells which point of the frame is asking: the start-up calls, a fixed step, the dynamic
// updates or the end of the frame.
void RunDelayedCalls(int mask)
{
    if (Object* manager = GetManagerByIndexIfExists(kDelayedCallManagerSlot))
        static_cast<DelayedCallManager*>(manager)->Update(mask);
}

// One fixed step; stepIndex counts from 0 within the frame, so physics is told once, before the
// first step, that a series begins. Scripts and animation run before the physics step, which
// therefore works with what they set in this same step.
void RunFixedStep(int stepIndex)
{
    GameManager* physics = ManagerInSlot(kPhysicsManagerSlot);
    if (stepIndex == 0 && physics != nullptr)
        physics->BeginFixedSteps();
    if (AudioManager* audio = GetAudioManagerIfExists())
        audio->FixedUpdate();
    {
        ProfilerScope scope(FrameProfilerTotals::kFixedBehaviourUpdate);
        GetFixedBehaviourManager().Update();
    }
    // Decided once for both halves, so that the output after physics runs only if the evaluation
    // before it did.
    const bool animators = GetAnimatorManagerIfExists() != nullptr && IsPlayMode();
    if (animators)
        AnimatorFixedEvaluation(GetTimeManager().GetFixedDeltaTime());
    if (AnimationManager* animation = GetAnimationManagerIfExists())
    {
        ProfilerScope scope(FrameProfilerTotals::kAnimation);
        animation->Update();
    }
    if (physics != nullptr)
    {
        ProfilerScope scope(FrameProfilerTotals::kPhysicsFixedStep);
        physics->FixedStep();
    }
    if (animators)
        AnimatorFixedOutput(GetTimeManager().GetFixedDeltaTime());
    ProfilerScope scope(FrameProfilerTotals::kDelayedCalls);
    RunDelayedCalls(kRunFixedFrameRate);
}
}

// The live totals, not a copy: PresentPendingFrame replaces them with fresh ones, so a reader that
// wants to keep the values has to copy them before that.
FrameProfilerTotals& GetFrameProfilerTotals()
{
    return gFrameProfilerTotals;
}

// A null target means the screen. The callback, if given, runs twice per frame. The result is 1 on
// every path, the refused recursive call included, so it tells the caller nothing about success.
int PlayerLoop(RenderTexture* target, bool render, PlayerLoopCallback* callback)
{
    // A nested call, for example from a script run by this loop, leaves the guard alone: it
    // belongs to the outer call, which clears it at its end.
    if (gMainLoopRecursionGuard)
    {
        ErrorString("PlayerLoop called recursively!");
        return 1;
    }
    gMainLoopRecursionGuard = true;

    if (target == nullptr)
        UpdateCursorInsideWindow();
    const bool hasDevice = IsGfxDeviceCreated();
    // True without a device as well, which keeps the block below, and its use of the device, from
    // running then.
    const bool resetsStatsAtFrameEnd = !hasDevice || GetGfxDevice().ResetsStatsAtFrameEnd();
    if (!resetsStatsAtFrameEnd)
    {
        // The previous frame goes out before the statistics are reset, and its profiler totals
        // stay readable until this point.
        if (target == nullptr && gFramePendingPresent)
            PresentPendingFrame();
        GetGfxDevice().ResetFrameStats();
    }

    if (SubstanceSystem* substances = GetSubstanceSystem())
        substances->Integrate(false);
    TimeManager& time = GetTimeManager();
    time.Update();
    KorvaWebStream::UpdateAllMainThread();
    GetPreloadManager().Update();
    // What the last rendered frame no longer saw, before any script of this frame runs.
    if (render)
        GetScene().NotifyInvisible();
    if (hasDevice)
        GetRenderTexturePool().UpdateFrame();
    TextMeshGenerator::GarbageCollect();
    InputManager* input = GetInputManagerIfExists();
    if (IsPlayMode() && input != nullptr)
        input->UpdateAxes(time.GetDeltaTime());

    {
        ProfilerScope scope(FrameProfilerTotals::kDelayedCalls);
        RunDelayedCalls(kRunStartupFrame);
    }
    GameManager* physics = ManagerInSlot(kPhysicsManagerSlot);
    // The tolerance counts a scale such as 0.0000005 as stopped, while 0.01 still is running time.
    if (std::fabs(time.GetTimeScale()) < 0.000001f && physics != nullptr)
        physics->PausedStep();

    int fixedSteps = 0;
    // Steps are used up and counted outside play mode too, though nothing runs in them. When
    // StepFixedTime returns true three times, RunFixedStep gets 0, 1 and 2, and fixedUpdateCount
    // becomes 3.
    while (time.StepFixedTime())
    {
        if (IsPlayMode())
            RunFixedStep(fixedSteps);
        ++fixedSteps;
    }
    gFrameProfilerTotals.fixedUpdateCount = fixedSteps;
    // Called in play mode even when the frame had no fixed step, so it can come without a
    // BeginFixedSteps before it.
    if (IsPlayMode() && physics != nullptr)
        physics->EndFixedSteps();

    // Sampled ahead of the GUI events and the script updates, so that the end of the frame can
    // tell whether one of them switched text-field input on.
    const bool textFieldInputBefore = input != nullptr && input->GetTextFieldInput();
    // The user-authorization dialog (or the platform's prompt in its place) every frame, then
    // one GUI pass per queued event.
    GetUserAuthorizationManager().GetDialog();
    GUIManager* gui = GetGUIManagerIfExists();
    if (gui != nullptr)
        gui->SendQueuedEvents();
    // Has to follow the GUI events, because they decide whether the GUI took the pointer.
    if (IsPlayMode())
        SendMouseEventsToScripts(gui != nullptr && gui->GetMouseUsed());
    if (INavMeshManager* navigation = GetNavMeshManagerSlot(); navigation != nullptr && IsPlayMode())
        navigation->Update();

    {
        ProfilerScope scope(FrameProfilerTotals::kBehaviourUpdate);
        GetBehaviourManager().Update();
    }
    {
        ProfilerScope scope(FrameProfilerTotals::kDelayedCalls);
        RunDelayedCalls(kRunDynamicFrameRate);
    }
    if (IsPlayMode())
    {
        ProfilerScope scope(FrameProfilerTotals::kAnimation);
        const bool animators = GetAnimatorManagerIfExists() != nullptr;
        if (animators)
            AnimatorFrameEvaluation(GetTimeManager().GetDeltaTime());
        if (AnimationManager* animation = GetAnimationManagerIfExists())
            animation->Update();
        if (animators)
            AnimatorFrameOutput(GetTimeManager().GetDeltaTime());
    }
    if (IsPlayMode())
    {
        for (int slot : {kNetworkManagerSlot, kMasterServerInterfaceSlot})
        {
            if (GameManager* network = ManagerInSlot(slot))
                network->NetworkUpdate();
        }
    }
    // Opens the particle update that EndUpdateAll closes below; the late behaviours, their delayed
    // calls and the audio update run in between.
    ParticleSystem::BeginUpdateAll();
    {
        ProfilerScope scope(FrameProfilerTotals::kBehaviourUpdate);
        GetLateBehaviourManager().Update();
    }
    {
        ProfilerScope scope(FrameProfilerTotals::kDelayedCalls);
        // The same mask as after the normal update, so a call that became due in between, or was
        // added by a late update, need not wait for the next frame.
        RunDelayedCalls(kRunDynamicFrameRate);
    }
    // After the late coroutines, so that a sound they start is mixed in this frame.
    if (AudioManager* audio = GetAudioManagerIfExists())
        audio->Update();
    ParticleEmitter::UpdateAllParticleSystems();
    ParticleSystem::EndUpdateAll();

    if (IsPlayMode() && render && hasDevice && GetGfxDevice().IsValidState() && physics != nullptr)
        physics->PrepareRendering();
    // Comes after animation and the late updates, so that the skinned meshes follow the final pose
    // of this frame.
    if (render && hasDevice && GetGfxDevice().IsValidState() && SkinnedMeshRenderer::HasRenderersToSkin())
    {
        ProfilerScope scope(FrameProfilerTotals::kSkinning);
        SkinnedMeshRenderer::SkinVisibleRenderers();
    }
    if (callback != nullptr)
        callback->Run();

    DrainPluginMessageQueue();
    GetUpdateManager().Update();
    if (hasDevice)
        BaseVideoTexture::UpdateVideoTextures();
    // The second run sees the effects of the plugin messages, the update manager and the video
    // textures; the first came before them.
    if (callback != nullptr)
        callback->Run();

    if (render && hasDevice)
    {
        ProfilerScope scope(FrameProfilerTotals::kRendering);
        // With a target, no cameras are drawn here: only the end-of-frame calls run, and nothing
        // is presented.
        if (target != nullptr)
            RunDelayedCalls(kEndOfFrame);
        else
        {
            // Draws without ending the device's frame, so the end-of-frame calls run after the
            // cameras and the GUI but before EndFrame.
            RenderAndPresent(false);
            RunDelayedCalls(kEndOfFrame);
            GetGfxDevice().EndFrame();
            FinishFramePresentation(resetsStatsAtFrameEnd);
        }
        GetScene().ClearIntermediateRenderers();
    }
    if (render)
        GetScene().EndFrame();
    GetScreenManager().UpdateScreen();

    if (input != nullptr)
    {
        input->EndFrame();
        // Text-field input switched on during the frame: what was pressed belongs to the field.
        if (!textFieldInputBefore && input->GetTextFieldInput())
            input->ClearInputState();
    }
    ++gFontFrameCounter;
    InvokeGameCenterDeferredCallback();
    if (hasDevice && resetsStatsAtFrameEnd)
        GetGfxDevice().ResetFrameStats();

    gMainLoopRecursionGuard = false;
    return 1;
}

// Draws the cameras, then the GUI over them. On a lost device it draws nothing, marks no frame as
// pending and returns the device's own answer. With presentNow it also ends and presents the
// frame, leaving the profiler totals as they are; otherwise the caller has to do both.
bool RenderAndPresent(bool presentNow)
{
    GfxDevice& device = GetGfxDevice();
    if (!device.IsInsideFrame())
        device.BeginFrame();
    if (!device.IsValidState())
    {
        ErrorString("Skipped rendering frame because GfxDevice is in invalid state (device lost)");
        return device.HandleInvalidState();
    }
    RenderCameras();
    if (GUIManager* gui = GetGUIManagerIfExists())
        gui->Repaint();
    gFramePendingPresent = true;
    if (presentNow)
    {
        device.EndFrame();
        device.PresentFrame();
        gFramePendingPresent = false;
    }
    return true;
}

void PresentPendingFrame()
{
    GetGfxDevice().PresentFrame();
    gFramePendingPresent = false;
    gFrameProfilerTotals = FrameProfilerTotals();
}

// Presents at once if presentedByDevice is true; otherwise only the very first frame goes out
// here. In that case frame 1 is presented at the end of its loop, while frame 2 stays pending
// until loop 3 starts.
void FinishFramePresentation(bool presentedByDevice)
{
    if (presentedByDevice || !gFirstFramePresented)
        PresentPendingFrame();
    gFirstFramePresented = true;
}

// Does nothing if the state is already the requested one or no build settings exist, so scripts
// get one message per change.
void PlayerPause(bool paused)
{
    const PlayerPauseState requested = paused ? kPlayerPaused : kPlayerRunning;
    if (requested == gPauseState || GetBuildSettingsIfExists() == nullptr)
        return;
    if (AudioManager* audio = GetAudioManagerIfExists())
        audio->SetPause(paused);
    if (Object* manager = GetManagerByIndexIfExists(kTimeManagerSlot))
        static_cast<TimeManager*>(manager)->SetPaused();
    // Resuming does not bring the lock back. The inside-window flag is worked out again by the
    // next loop that draws to the screen.
    if (paused)
    {
        ScreenManagerIPhone& screen = GetScreenManager();
        screen.SetCursorInsideWindow(false);
        screen.SetLockCursor(false);
    }
    // Set before the message is sent, so a script asking for the state in its handler gets the new
    // one.
    gPauseState = requested;
    MessageData data = MessageData::FromBool(paused);
    SendMessageToAllActiveGameObjects(kOnApplicationPause, data);
}

void UpdateCursorInsideWindow()
{
    const InputManager* input = GetInputManagerIfExists();
    if (input == nullptr)
        return;
    ScreenManagerIPhone& screen = GetScreenManager();
    const float x = input->mousePosition[0], y = input->mousePosition[1];
    // Both edges count as inside: at a width of 1024, x = 0 and x = 1024 are in and -1 is out.
    screen.SetCursorInsideWindow(x >= 0.0f && x <= float(screen.GetWidth()) && y >= 0.0f && y <= float(screen.GetHeight()));
}

PlayerPauseState GetPlayerPauseState()
{
    return gPauseState;
}

// Changes the state alone, with no message to scripts and no effect on audio or time;
// PlayerCleanup uses it to hold the player still while it quits.
void SetPlayerPauseState(PlayerPauseState state)
{
    gPauseState = state;
}

int GetTargetFrameRate()
{
    return gTargetFrameRate;
}

// Stored before the callback runs, so the callback can read it back. It is called even when the
// rate stays the same.
void SetTargetFrameRate(int frameRate)
{
    gTargetFrameRate = frameRate;
    if (gTargetFrameRateChanged != nullptr)
        gTargetFrameRateChanged(frameRate);
}

// Replaces the earlier callback; null turns the notice off. The current rate is not reported on
// installation.
void SetTargetFrameRateChangedCallback(TargetFrameRateChanged callback)
{
    gTargetFrameRateChanged = callback;
}

bool GetRunInBackground()
{
    PlayerSettings* settings = GetPlayerSettingsIfExists();
    return settings != nullptr && settings->runInBackground;
}

void SetRunInBackground(bool runInBackground)
{
    PlayerSettings* settings = GetPlayerSettingsIfExists();
    if (settings == nullptr || settings->runInBackground == runInBackground)
        return;
    settings->runInBackground = runInBackground;
    // A player already paused resumes at once, and a running one is unaffected. Switching the
    // setting off does not pause by itself.
    if (runInBackground)
        PlayerPause(false);
}

int GetFontFrameCounter()
{
    return gFontFrameCounter;
}

// Moves the counter on as a finished PlayerLoop would, without running a frame.
void AdvanceFontFrameCounterForTesting()
{
    ++gFontFrameCounter;
}
