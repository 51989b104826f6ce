/*
 * Exposes a C interface for recording, face cam and thumbnails, and passes each call by name to
 * one shared PluginStandIn. Most entry points only wrap their arguments and unwrap the result. The
 * pause, the face cam session and the thumbnails also keep state here, which supplies the answer
 * or the follow-up message when the settings script none. Texture setters just store a target;
 * drawing happens later, when a session starts or a thumbnail is taken, so the target has to be
 * set before that.
 */
#include "Platform/Services/Plugins/ClipcastPlugin.h"

#include <GLES2/gl2.h>

#include <atomic>
#include <string>
#include <vector>

namespace
{
// The recording's pause as the client keeps it: a pause holds until a resume or a new start, and
// ClipcastIsPaused answers it unless the settings script its result.
std::atomic<bool> s_Paused{false};

// A GL texture the client draws into, named by the game, and the size it draws at.
struct DrawTarget
{
    // Zero means no target has been set, and DrawPattern then draws nothing. The three fields
    // arrive through separate setters, so a target can be half set for a while.
    int texture = 0;
    int width = 0;
    int height = 0;
};
// Touched only on the main thread, where the game calls the entry points and the GL context is.
DrawTarget s_Thumbnail;
DrawTarget s_FaceCam;
// Counts the thumbnails drawn successfully and picks the colour of the next one.
int s_ThumbnailCount = 0;
// Changed only by start and stop calls whose answers are not scripted.
bool s_FaceCamRunning = false;

// Larger sizes are the game's mistake, not a texture to fill.
constexpr int kMaxDrawSide = 4096;

// Left half the shot's colour (red, green, blue, yellow in turn), right half white; or, for the
// face cam, magenta above cyan. Drawn at the target size from the texture's corner; the
// texture bound before is bound again, so the engine's state cache stays right.
bool DrawPattern(const DrawTarget& target, bool faceCam, int shot)
{
    // Checked before the buffer is allocated: the largest accepted target, 4096 by 4096 at four
    // bytes a pixel, needs 64 MiB. Texture 0 is refused because in GL it is the default texture,
    // not one the game created.
    if (target.texture <= 0 || target.width <= 0 || target.height <= 0 || target.width > kMaxDrawSide ||
        target.height > kMaxDrawSide)
        return false;
    static const unsigned char kShotColors[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    // The cast comes first so that the whole product is computed in size_t rather than int.
    std::vector<unsigned char> pixels(size_t(target.width) * target.height * 4);
    for (int y = 0; y < target.height; ++y)
    {
        for (int x = 0; x < target.width; ++x)
        {
            unsigned char* pixel = &pixels[(size_t(y) * target.width + x) * 4];
            unsigned char r = 255, g = 255, b = 255;
            if (faceCam)
            {
                // GL rows run bottom up: the upper half is the later rows.
                bool upper = y >= target.height / 2;
                // With a height of 3 the middle is row 1, so row 0 is cyan and rows 1 and 2 are
                // magenta.
                r = upper ? 255 : 0;
                g = upper ? 0 : 255;
                b = 255;
            }
            else if (x < target.width / 2)
            {
                // The remainder makes the four colours repeat: shot 5 uses index 1, green. With an
                // odd width the white half is the wider one; at width 5 columns 0 and 1 are
                // coloured and 2 to 4 are white.
                r = kShotColors[shot % 4][0];
                g = kShotColors[shot % 4][1];
                b = kShotColors[shot % 4][2];
            }
            pixel[0] = r;
            pixel[1] = g;
            pixel[2] = b;
            pixel[3] = 255;
        }
    }
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    // Empties out errors left by earlier GL calls; otherwise the check after the upload could
    // blame this draw for them.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    glBindTexture(GL_TEXTURE_2D, GLuint(target.texture));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // This writes into storage the texture already has and allocates none. The game must have
    // created level 0 at least this large and in a matching format; a 512x512 target on a 256x256
    // texture raises a GL error and leaves the picture unchanged.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Read before the state is put back, so it covers the binding and the upload and nothing
    // later.
    GLenum error = glGetError();
    // Goes back to GL's initial alignment of 4, not to a value read beforehand as the texture
    // binding is. Code that works with another alignment has to set it again after a draw.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    if (error != GL_NO_ERROR)
        std::fprintf(stderr, "Clipcast stand-in: texture %d refused the %dx%d pattern (GL error 0x%x)\n", target.texture,
                     target.width, target.height, unsigned(error));
    return error == GL_NO_ERROR;
}
}

PluginStandIn& ClipcastStandIn()
{
    // Built on first use and never destroyed. Each row pairs an entry point's name with the kind
    // of its result, and the functions below use the same names and the matching accessor, such as
    // Bool() for kBool or Single() for kSingle. A new entry point needs its row here, its function
    // and an agreeing accessor.
    static PluginStandIn* standIn = new PluginStandIn("clipcastPlugin", "Clipcast", true, {
        {"InitClipcast", PluginResultKind::kNone},
        {"ClipcastShow", PluginResultKind::kNone},
        {"ClipcastShowWithPath", PluginResultKind::kNone},
        {"ClipcastPlayVideoWithURL", PluginResultKind::kNone},
        {"ClipcastPlayVideoWithDictionary", PluginResultKind::kNone},
        {"ClipcastAccountAccessToken", PluginResultKind::kText},
        {"ClipcastShowSharingModal", PluginResultKind::kNone},
        {"ClipcastStartRecording", PluginResultKind::kNone},
        {"ClipcastStopRecording", PluginResultKind::kNone},
        {"ClipcastPauseRecording", PluginResultKind::kNone},
        {"ClipcastResumeRecording", PluginResultKind::kNone},
        {"ClipcastIsRecording", PluginResultKind::kBool},
        {"ClipcastIsRecordingSupported", PluginResultKind::kBool},
        {"ClipcastIsPaused", PluginResultKind::kBool},
        {"ClipcastSnapshotRenderbuffer", PluginResultKind::kBool},
        {"ClipcastPlayLastRecording", PluginResultKind::kNone},
        {"ClipcastSetMetadata", PluginResultKind::kNone},
        {"ClipcastSetTargetFPS", PluginResultKind::kNone},
        {"ClipcastSetMotionFactor", PluginResultKind::kNone},
        {"ClipcastSetMaxRecordingMinutesLength", PluginResultKind::kNone},
        {"ClipcastSetLowMemoryDevice", PluginResultKind::kNone},
        {"ClipcastSetDisableSingleCoreDevices", PluginResultKind::kNone},
        {"ClipcastIsSupported", PluginResultKind::kBool},
        {"ClipcastIsSingleCoreDevice", PluginResultKind::kBool},
        {"ClipcastGetUserInterfaceIdiom", PluginResultKind::kInt},
        {"ClipcastFaceCamIsVideoRecordingSupported", PluginResultKind::kBool},
        {"ClipcastFaceCamIsAudioRecordingSupported", PluginResultKind::kBool},
        {"ClipcastFaceCamIsHeadphonesPluggedIn", PluginResultKind::kBool},
        {"ClipcastFaceCamIsSessionRunning", PluginResultKind::kBool},
        {"ClipcastFaceCamIsRecordingPermissionGranted", PluginResultKind::kBool},
        {"ClipcastFaceCamAudioPeakLevel", PluginResultKind::kSingle},
        {"ClipcastFaceCamAudioPowerLevel", PluginResultKind::kSingle},
        {"ClipcastFaceCamSetMonitorAudioLevels", PluginResultKind::kNone},
        {"ClipcastFaceCamSetAudioOnly", PluginResultKind::kNone},
        {"ClipcastFaceCamSetPreviewVisible", PluginResultKind::kNone},
        {"ClipcastFaceCamSetPreviewScaleRetina", PluginResultKind::kNone},
        {"ClipcastFaceCamSetPreviewSideWidth", PluginResultKind::kNone},
        {"ClipcastFaceCamSetPreviewBorderWidth", PluginResultKind::kNone},
        {"ClipcastFaceCamSetPreviewPositionX", PluginResultKind::kNone},
        {"ClipcastFaceCamSetPreviewPositionY", PluginResultKind::kNone},
        {"ClipcastFaceCamSetPreviewBorderColor", PluginResultKind::kNone},
        {"ClipcastFaceCamSetPreviewOrigin", PluginResultKind::kNone},
        {"ClipcastFaceCamSetTargetTextureId", PluginResultKind::kNone},
        {"ClipcastFaceCamSetTargetTextureWidth", PluginResultKind::kNone},
        {"ClipcastFaceCamSetTargetTextureHeight", PluginResultKind::kNone},
        {"ClipcastFaceCamStartSession", PluginResultKind::kBool},
        {"ClipcastFaceCamRequestRecordingPermission", PluginResultKind::kNone},
        {"ClipcastFaceCamStopSession", PluginResultKind::kBool},
        {"ClipcastSetThumbnailWidth", PluginResultKind::kNone},
        {"ClipcastSetThumbnailTargetTextureId", PluginResultKind::kNone},
        {"ClipcastSetThumbnailTargetTextureWidth", PluginResultKind::kNone},
        {"ClipcastSetThumbnailTargetTextureHeight", PluginResultKind::kNone},
        {"ClipcastTakeThumbnail", PluginResultKind::kNone},
    });
    return *standIn;
}

extern "C" {
void InitClipcast(const char* clientId, const char* clientSecret, const char* redirectUri)
{
    // The client secret is the one argument passed as PluginSecret rather than PluginText; keep
    // that distinction when the argument list changes.
    ClipcastStandIn().Call("InitClipcast", {PluginText(clientId), PluginSecret(clientSecret), PluginText(redirectUri)});
}

void ClipcastShow()
{
    ClipcastStandIn().Call("ClipcastShow", {});
}

void ClipcastShowWithPath(const char* path)
{
    ClipcastStandIn().Call("ClipcastShowWithPath", {PluginText(path)});
}

void ClipcastPlayVideoWithURL(const char* url)
{
    ClipcastStandIn().Call("ClipcastPlayVideoWithURL", {PluginText(url)});
}

void ClipcastPlayVideoWithDictionary(const char* json)
{
    ClipcastStandIn().Call("ClipcastPlayVideoWithDictionary", {PluginText(json)});
}

char* ClipcastAccountAccessToken()
{
    // The pointer is passed on as Text() returns it, with no copy made here, so its ownership
    // follows that method's rules.
    return ClipcastStandIn().Call("ClipcastAccountAccessToken", {}).Text();
}

void ClipcastShowSharingModal()
{
    ClipcastStandIn().Call("ClipcastShowSharingModal", {});
}

void ClipcastStartRecording()
{
    // A new recording starts unpaused, even if the one before was paused when it stopped.
    s_Paused = false;
    ClipcastStandIn().Call("ClipcastStartRecording", {});
}

void ClipcastStopRecording()
{
    // s_Paused is left alone: after a pause and a stop, ClipcastIsPaused still answers 1 unless
    // scripted.
    ClipcastStandIn().Call("ClipcastStopRecording", {});
}

void ClipcastPauseRecording()
{
    // Set whether or not a recording was started, since no recording state is kept here.
    s_Paused = true;
    ClipcastStandIn().Call("ClipcastPauseRecording", {});
}

void ClipcastResumeRecording()
{
    s_Paused = false;
    ClipcastStandIn().Call("ClipcastResumeRecording", {});
}

int ClipcastIsRecording()
{
    // Unlike the pause, this answer comes from the plugin result alone; starting or stopping a
    // recording sets nothing here that would change it.
    return ClipcastStandIn().Call("ClipcastIsRecording", {}).Bool();
}

int ClipcastIsRecordingSupported()
{
    return ClipcastStandIn().Call("ClipcastIsRecordingSupported", {}).Bool();
}

int ClipcastIsPaused()
{
    const PluginResult result = ClipcastStandIn().Call("ClipcastIsPaused", {});
    // A scripted result wins over the flag. The call is made first in either case, so the query
    // passes through the plugin object even when the local flag supplies the answer.
    return result.Scripted() ? result.Bool() : (s_Paused ? 1 : 0);
}

int ClipcastSnapshotRenderbuffer()
{
    return ClipcastStandIn().Call("ClipcastSnapshotRenderbuffer", {}).Bool();
}

void ClipcastPlayLastRecording()
{
    ClipcastStandIn().Call("ClipcastPlayLastRecording", {});
}

void ClipcastSetMetadata(const char* json)
{
    ClipcastStandIn().Call("ClipcastSetMetadata", {PluginText(json)});
}

void ClipcastSetTargetFPS(int fps)
{
    ClipcastStandIn().Call("ClipcastSetTargetFPS", {PluginInt(fps)});
}

void ClipcastSetMotionFactor(int factor)
{
    ClipcastStandIn().Call("ClipcastSetMotionFactor", {PluginInt(factor)});
}

void ClipcastSetMaxRecordingMinutesLength(int minutes)
{
    ClipcastStandIn().Call("ClipcastSetMaxRecordingMinutesLength", {PluginInt(minutes)});
}

void ClipcastSetLowMemoryDevice(int lowMemory)
{
    // Flags cross the C interface as int and are wrapped with PluginBool, unlike counts and sizes,
    // which use PluginInt.
    ClipcastStandIn().Call("ClipcastSetLowMemoryDevice", {PluginBool(lowMemory)});
}

void ClipcastSetDisableSingleCoreDevices(int disable)
{
    ClipcastStandIn().Call("ClipcastSetDisableSingleCoreDevices", {PluginBool(disable)});
}

int ClipcastIsSupported()
{
    return ClipcastStandIn().Call("ClipcastIsSupported", {}).Bool();
}

int ClipcastIsSingleCoreDevice()
{
    return ClipcastStandIn().Call("ClipcastIsSingleCoreDevice", {}).Bool();
}

int ClipcastGetUserInterfaceIdiom()
{
    return ClipcastStandIn().Call("ClipcastGetUserInterfaceIdiom", {}).Int();
}

int ClipcastFaceCamIsVideoRecordingSupported()
{
    return ClipcastStandIn().Call("ClipcastFaceCamIsVideoRecordingSupported", {}).Bool();
}

int ClipcastFaceCamIsAudioRecordingSupported()
{
    return ClipcastStandIn().Call("ClipcastFaceCamIsAudioRecordingSupported", {}).Bool();
}

int ClipcastFaceCamIsHeadphonesPluggedIn()
{
    return ClipcastStandIn().Call("ClipcastFaceCamIsHeadphonesPluggedIn", {}).Bool();
}

int ClipcastFaceCamIsSessionRunning()
{
    PluginResult result = ClipcastStandIn().Call("ClipcastFaceCamIsSessionRunning", {});
    // The same rule as for ClipcastIsPaused: the script first, then the state kept by the start
    // and stop functions.
    return result.Scripted() ? result.Bool() : int(s_FaceCamRunning);
}

int ClipcastFaceCamIsRecordingPermissionGranted()
{
    return ClipcastStandIn().Call("ClipcastFaceCamIsRecordingPermissionGranted", {}).Bool();
}

float ClipcastFaceCamAudioPeakLevel()
{
    return ClipcastStandIn().Call("ClipcastFaceCamAudioPeakLevel", {}).Single();
}

float ClipcastFaceCamAudioPowerLevel()
{
    return ClipcastStandIn().Call("ClipcastFaceCamAudioPowerLevel", {}).Single();
}

void ClipcastFaceCamSetMonitorAudioLevels(int monitor)
{
    ClipcastStandIn().Call("ClipcastFaceCamSetMonitorAudioLevels", {PluginBool(monitor)});
}

void ClipcastFaceCamSetAudioOnly(int audioOnly)
{
    ClipcastStandIn().Call("ClipcastFaceCamSetAudioOnly", {PluginBool(audioOnly)});
}

void ClipcastFaceCamSetPreviewVisible(int visible)
{
    ClipcastStandIn().Call("ClipcastFaceCamSetPreviewVisible", {PluginBool(visible)});
}

void ClipcastFaceCamSetPreviewScaleRetina(int scale)
{
    // Passed on as a flag, not as a scale factor, although the parameter is an int.
    ClipcastStandIn().Call("ClipcastFaceCamSetPreviewScaleRetina", {PluginBool(scale)});
}

void ClipcastFaceCamSetPreviewSideWidth(int width)
{
    // Preview settings are only passed on. The face cam picture depends on the target texture's
    // id, width and height alone.
    ClipcastStandIn().Call("ClipcastFaceCamSetPreviewSideWidth", {PluginInt(width)});
}

void ClipcastFaceCamSetPreviewBorderWidth(int width)
{
    ClipcastStandIn().Call("ClipcastFaceCamSetPreviewBorderWidth", {PluginInt(width)});
}

void ClipcastFaceCamSetPreviewPositionX(int x)
{
    ClipcastStandIn().Call("ClipcastFaceCamSetPreviewPositionX", {PluginInt(x)});
}

void ClipcastFaceCamSetPreviewPositionY(int y)
{
    ClipcastStandIn().Call("ClipcastFaceCamSetPreviewPositionY", {PluginInt(y)});
}

void ClipcastFaceCamSetPreviewBorderColor(float red, float green, float blue, float alpha)
{
    ClipcastStandIn().Call("ClipcastFaceCamSetPreviewBorderColor", {PluginSingle(red), PluginSingle(green), PluginSingle(blue), PluginSingle(alpha)});
}

void ClipcastFaceCamSetPreviewOrigin(int origin)
{
    ClipcastStandIn().Call("ClipcastFaceCamSetPreviewOrigin", {PluginInt(origin)});
}

void ClipcastFaceCamSetTargetTextureId(int textureId)
{
    // Stored for the next session start. Changing the target while a session runs draws nothing
    // into the new texture.
    s_FaceCam.texture = textureId;
    ClipcastStandIn().Call("ClipcastFaceCamSetTargetTextureId", {PluginInt(textureId)});
}

void ClipcastFaceCamSetTargetTextureWidth(int width)
{
    s_FaceCam.width = width;
    ClipcastStandIn().Call("ClipcastFaceCamSetTargetTextureWidth", {PluginInt(width)});
}

void ClipcastFaceCamSetTargetTextureHeight(int height)
{
    s_FaceCam.height = height;
    ClipcastStandIn().Call("ClipcastFaceCamSetTargetTextureHeight", {PluginInt(height)});
}

int ClipcastFaceCamStartSession()
{
    // The call comes first so that it is passed on even when a session is already running or the
    // answers are scripted.
    PluginResult result = ClipcastStandIn().Call("ClipcastFaceCamStartSession", {});
    // The session draws the camera's picture into the target and tells the game it runs.
    if (!s_FaceCamRunning && !ClipcastStandIn().AnswersScripted("ClipcastFaceCamStartSession"))
    {
        // The session counts as running even if the drawing below fails, for example because no
        // target was set; the started message is sent all the same. A second start while running
        // skips this block, so it neither redraws nor sends another message.
        s_FaceCamRunning = true;
        // The shot number is ignored for the face cam pattern.
        DrawPattern(s_FaceCam, true, 0);
        ClipcastStandIn().SendAfter(1, "ClipcastFaceCamSessionStarted", "");
    }
    // Two separate questions are asked: AnswersScripted decides whether the built-in session runs,
    // Scripted whether the settings give the return value. If only the first holds, the caller
    // gets the unchanged flag, which is 0 when no session was running.
    return result.Scripted() ? result.Bool() : int(s_FaceCamRunning);
}

void ClipcastFaceCamRequestRecordingPermission()
{
    ClipcastStandIn().Call("ClipcastFaceCamRequestRecordingPermission", {});
}

int ClipcastFaceCamStopSession()
{
    PluginResult result = ClipcastStandIn().Call("ClipcastFaceCamStopSession", {});
    // Only a running session sends the stopped message, so stopping twice reports it once.
    if (s_FaceCamRunning && !ClipcastStandIn().AnswersScripted("ClipcastFaceCamStopSession"))
    {
        s_FaceCamRunning = false;
        ClipcastStandIn().SendAfter(1, "ClipcastFaceCamSessionStopped", "");
    }
    // Without a scripted result the answer is 1, also when there was no session to stop.
    return result.Scripted() ? result.Bool() : 1;
}

void ClipcastSetThumbnailWidth(int width)
{
    // This width is only passed on. The size DrawPattern uses comes from
    // ClipcastSetThumbnailTargetTextureWidth.
    ClipcastStandIn().Call("ClipcastSetThumbnailWidth", {PluginInt(width)});
}

void ClipcastSetThumbnailTargetTextureId(int textureId)
{
    s_Thumbnail.texture = textureId;
    ClipcastStandIn().Call("ClipcastSetThumbnailTargetTextureId", {PluginInt(textureId)});
}

void ClipcastSetThumbnailTargetTextureWidth(int width)
{
    // Width and height must both be set to 1 .. 4096 before a thumbnail is taken, or the draw is
    // refused.
    s_Thumbnail.width = width;
    ClipcastStandIn().Call("ClipcastSetThumbnailTargetTextureWidth", {PluginInt(width)});
}

void ClipcastSetThumbnailTargetTextureHeight(int height)
{
    s_Thumbnail.height = height;
    ClipcastStandIn().Call("ClipcastSetThumbnailTargetTextureHeight", {PluginInt(height)});
}

void ClipcastTakeThumbnail()
{
    ClipcastStandIn().Call("ClipcastTakeThumbnail", {});
    // The thumbnail is drawn into the current target at once and reported a frame later.
    if (ClipcastStandIn().AnswersScripted("ClipcastTakeThumbnail"))
        return;
    // When the draw is refused, no message follows and the counter stays, so the next successful
    // thumbnail gets the colour this one would have had.
    if (DrawPattern(s_Thumbnail, false, s_ThumbnailCount))
    {
        ++s_ThumbnailCount;
        // The text is built now, so changing the target before the message goes out does not alter
        // the id it reports. For texture 7 it reads { "textureId":7,"portrait":0 }.
        ClipcastStandIn().SendAfter(1, "ClipcastThumbnailReadyAtTextureId",
                                    "{ \"textureId\":" + std::to_string(s_Thumbnail.texture) + ",\"portrait\":0 }");
    }
}
}
