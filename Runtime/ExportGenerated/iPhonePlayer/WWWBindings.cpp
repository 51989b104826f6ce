// Internal calls of KorvaEngine.WWW: the managed object keeps the native request in its first
// field and holds one reference to it.
#include <cstring>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "PlatformDependent/CommonWebPlugin/WWW.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/WWWCached.h"
#include "Runtime/Mono/ManagedOwnedValues.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Lays the start of the managed object over native memory: the runtime's header, then the first
// field. The managed class must keep its pointer as that first field, or every access here would
// hit something else.
struct ManagedWWW
{
    MonoObject header;
    WWW* native;
};

// Returns a reference so that callers can both read and replace the pointer. It doesn't test self,
// which must not be null.
WWW*& NativeField(MonoObject* self) { return reinterpret_cast<ManagedWWW*>(self)->native; }

// Raises both for a null object and for one whose field is empty, either not yet set up or already
// destroyed. The pointer is lent: no reference is added, so callers must not release it.
WWW* Self(MonoObject* self)
{
    if (self == nullptr || NativeField(self) == nullptr)
        RaiseNullReferenceException("WWW class has already been disposed.");
    return NativeField(self);
}

// The wrapper's request, released as its finalizer would when the runtime is cleaned up with the
// wrapper never disposed nor finalized, such as a download still under way at exit. Not
// cancelled: a cached request's cancel waits for its load, and the loading thread is gone by then.
// Boehm's collector does not move objects: the wrapper keeps its address.
void ReleaseAtCleanup(void* self)
{
    // Copied out and cleared before the release, so nothing can reach the request through the
    // wrapper afterwards.
    WWW* request = NativeField(static_cast<MonoObject*>(self));
    NativeField(static_cast<MonoObject*>(self)) = nullptr;
    if (request != nullptr)
        request->Release();
}

// Takes over the caller's reference to the request and registers the wrapper for clean-up. The
// field is overwritten without releasing what it held, so this is for newly constructed objects.
// DestroyWWW undoes both steps.
void Adopt(MonoObject* self, WWW* request)
{
    NativeField(self) = request;
    RegisterManagedOwnedValue(self, &ReleaseAtCleanup);
}

const char kCachedDataError[] = "WWWCached data can only be accessed using the assetBundle property!";

// Headers arrive as one flat array in which names and values alternate. Both they and the post
// data are optional.
void WWW_CUSTOM_InitWWW(MonoObject* self, MonoString* url, MonoArray* postData, MonoArray* headers)
{
    WWW::HeaderMap headerMap;
    if (headers != nullptr)
    {
        const int length = GetManagedArrayLength(headers);
        // Needs a whole pair each time: with five entries the pairs are 0/1 and 2/3, and entry 4
        // is ignored. If a name is repeated, its later value replaces the earlier one.
        for (int i = 0; i + 1 < length; i += 2)
        {
            const std::string name = ManagedStringToUtf8(mono_array_get(headers, MonoString*, i));
            headerMap[name] = ManagedStringToUtf8(mono_array_get(headers, MonoString*, i + 1));
        }
    }
    // A null pointer with length -1 stands for no post data at all, and GetURL passes the same
    // pair. An empty array is different: its length is 0.
    const uint8_t* bytes = nullptr;
    int length = -1;
    if (postData != nullptr)
    {
        length = GetManagedArrayLength(postData);
        // Points into the managed array without copying, so the array has to stay alive while
        // Create runs.
        bytes = reinterpret_cast<const uint8_t*>(mono_array_addr_with_size(postData, 1, 0));
    }
    const std::string urlText = ManagedStringToUtf8(url);
    Adopt(self, WWW::Create(urlText.c_str(), bytes, length, headerMap, false, 0, 0));
}

// WWW.LoadFromCacheOrDownload's request.
void WWW_CUSTOM_CachedConstructor(MonoObject* self, MonoString* url, int version, uint32_t crc)
{
    const std::string urlText = ManagedStringToUtf8(url);
    Adopt(self, new WWWCached(urlText.c_str(), version, crc));
}

// Ends the wrapper's ownership. Unregistering comes first, as its result tells whether clean-up
// has already released the request, in which case the field is left alone.
void WWW_CUSTOM_DestroyWWW(MonoObject* self, mono_bool cancel)
{
    // Released at the runtime's clean-up already.
    if (!UnregisterManagedOwnedValue(self))
        return;
    WWW* request = NativeField(self);
    // Cleared before the cancel and the release, so later calls on the wrapper raise in Self.
    NativeField(self) = nullptr;
    if (request == nullptr)
        return;
    // Has to come before Release: this may be the last reference, and the request can't be used
    // after giving it up.
    if (cancel)
        request->Cancel();
    request->Release();
}

MonoString* WWW_Get_Custom_PropResponseHeadersString(MonoObject* self)
{
    return CreateManagedStringFromStd(Self(self)->GetResponseHeaders());
}

MonoArray* WWW_Get_Custom_PropBytes(MonoObject* self)
{
    WWW* request = Self(self);
    // Tested before any data is touched. The results differ by case: null with a logged error for
    // a cached request, an empty array while the download runs, and the bytes once it is done.
    if (request->GetKind() == WWW::kKindCached)
    {
        ErrorString(kCachedDataError);
        return nullptr;
    }
    MonoClass* byteClass = mono_get_byte_class();
    if (!request->IsDone())
        return mono_array_new(mono_domain_get(), byteClass, 0);
    const uint8_t* data = request->GetData();
    // A finished request may have no data, for which the size is taken as 0 and the copy below is
    // skipped.
    const int size = data != nullptr ? request->GetSize() : 0;
    // A new array on each call, filled with a copy, so a script can change it without affecting
    // the request. Reading the property repeatedly repeats the whole copy.
    MonoArray* array = mono_array_new(mono_domain_get(), byteClass, size);
    if (size > 0)
        std::memcpy(mono_array_addr_with_size(array, 1, 0), data, size);
    return array;
}

int WWW_Get_Custom_PropSize(MonoObject* self)
{
    WWW* request = Self(self);
    if (request->GetKind() == WWW::kKindCached)
    {
        ErrorString(kCachedDataError);
        return 0;
    }
    // Reports 0 until the download ends, in line with the empty array the bytes getter gives.
    return request->IsDone() ? request->GetSize() : 0;
}

MonoString* WWW_Get_Custom_PropError(MonoObject* self)
{
    // No error becomes a null string, not an empty one, so scripts test for null.
    const char* error = Self(self)->GetError();
    return error != nullptr ? CreateManagedString(error) : nullptr;
}

// The request's data, or null (with the error logged) for a cached request, whose data only its
// bundle may read.
WWW* ReadableRequest(MonoObject* self)
{
    // Raises for a disposed wrapper, so a null result means only one thing: a cached request,
    // already logged. Callers can then simply return.
    WWW* request = Self(self);
    if (request->GetKind() != WWW::kKindCached)
        return request;
    ErrorString(kCachedDataError);
    return nullptr;
}

MonoObject* WWW_CUSTOM_GetTexture(MonoObject* self, mono_bool markNonReadable)
{
    WWW* request = ReadableRequest(self);
    if (request == nullptr)
        return nullptr;
    // Each call creates another texture, even for the same request.
    Texture2D* texture = CreateTexture2D(kMemTexture, kDefaultAwakeFromLoad);
    if (texture == nullptr)
        return nullptr;
    // Before the download ends there are no bytes: the texture becomes the error picture.
    const bool done = request->IsDone() && request->GetData() != nullptr;
    LoadImageIntoTexture(*texture, done ? request->GetData() : nullptr, done ? size_t(request->GetSize()) : 0, 0,
                         markNonReadable != 0);
    return GetManagedWrapper(texture);
}

void WWW_CUSTOM_LoadImageIntoTexture(MonoObject* self, MonoObject* managedTexture)
{
    WWW* request = ReadableRequest(self);
    if (request == nullptr)
        return;
    // Checked before the download's state, so a missing texture raises even while the download is
    // running.
    Texture2D& texture = *ManagedWrapperToNativeOrThrow<Texture2D>(managedTexture);
    // Leaves the script's texture as it was until the data is complete, where GetTexture would
    // give the error picture.
    if (!request->IsDone())
        return;
    // The format is read before loading, since it decides how the new image is stored: formats 10
    // to 12 pass 2, any other passes 0.
    const int format = texture.GetTextureFormat();
    const int compress = format >= 10 && format <= 12 ? 2 : 0;
    LoadImageIntoTexture(texture, request->GetData(), request->GetData() != nullptr ? size_t(request->GetSize()) : 0,
                         compress, false);
}

// Returns a clip reset to its defaults, or null if none could be created. Callers apply their own
// settings afterwards, as the reset would undo them.
AudioClip* NewAudioClip()
{
    AudioClip* clip =
        static_cast<AudioClip*>(Object::CreateInstanceOfClass(AudioClip::kClassID, 0, kMemAudio, kCreateObjectDefault));
    if (clip != nullptr)
        clip->ResetToDefaults();
    return clip;
}

// Doesn't wait for the download: the clip is given the request itself, not its bytes, so it can be
// made while data is still arriving.
MonoObject* WWW_CUSTOM_GetAudioClip(MonoObject* self, mono_bool threeD, mono_bool stream, int audioType)
{
    WWW* request = ReadableRequest(self);
    if (request == nullptr)
        return nullptr;
    AudioClip* clip = NewAudioClip();
    if (clip == nullptr)
        return nullptr;
    clip->Set3D(threeD != 0);
    if (!clip->InitStream(request, stream != 0, audioType))
    {
        // No wrapper has been made for the clip yet, so nothing else would free it.
        DeleteObject(clip);
        return nullptr;
    }
    return GetManagedWrapper(clip);
}

MonoObject* WWW_Get_Custom_PropOggVorbis(MonoObject* self)
{
    WWW* request = ReadableRequest(self);
    // Unlike GetAudioClip this decodes from memory and needs the complete data, so scripts get
    // null until the download is done.
    if (request == nullptr || !request->IsDone())
        return nullptr;
    AudioClip* clip = NewAudioClip();
    if (clip == nullptr)
        return nullptr;
    // A std::string can't be built from a null pointer, hence the empty text in its place.
    const std::string url = request->GetUrl() != nullptr ? request->GetUrl() : "";
    // Names the clip after the last part of the address: "music/theme.ogg" gives "theme.ogg". With
    // no slash, rfind returns npos, adding 1 wraps to 0, and the whole text is kept.
    clip->SetName(url.substr(url.rfind('/') + 1).c_str());
    constexpr int kOggVorbis = 14;
    const uint8_t* data = request->GetData();
    if (!clip->InitFromMemory(data, data != nullptr ? size_t(request->GetSize()) : 0, false, false, 0, false, kOggVorbis, 0))
    {
        DeleteObject(clip);
        return nullptr;
    }
    return GetManagedWrapper(clip);
}

// Asks IsFinished, while the data functions above test IsDone. They are separate queries, so don't
// swap one for the other.
mono_bool WWW_Get_Custom_PropIsDone(MonoObject* self) { return Self(self)->IsFinished() ? 1 : 0; }

MonoString* WWW_CUSTOM_GetURL(MonoString* url)
{
    const std::string urlText = ManagedStringToUtf8(url);
    // No managed object owns this request, so it isn't adopted and the reference is released by
    // hand below.
    WWW* request = WWW::Create(urlText.c_str(), nullptr, -1, WWW::HeaderMap(), false, 0, 0);
    std::string text;
    // The text stays empty unless the request is done and has data. It is copied before the
    // release because the bytes belong to the request, and with an explicit size, so zero bytes
    // inside don't cut it short.
    if (request->IsDone() && request->GetData() != nullptr)
        text.assign(reinterpret_cast<const char*>(request->GetData()), request->GetSize());
    request->Release();
    return CreateManagedStringFromStd(text);
}

float WWW_Get_Custom_PropProgress(MonoObject* self) { return Self(self)->GetProgress(); }

float WWW_Get_Custom_PropUploadProgress(MonoObject* self) { return Self(self)->GetUploadProgress(); }

void WWW_CUSTOM_LoadKorvaWeb(MonoObject* self)
{
    WWW* request = Self(self);
    // Only writes a log message, and only once the request is done. Nothing is loaded.
    if (request->IsDone())
        LogString(std::string("Requested loading korva web file ") + request->GetUrl() +
                  ". This will only be loaded in the web player.");
}

MonoString* WWW_Get_Custom_PropUrl(MonoObject* self) { return CreateManagedString(Self(self)->GetUrl()); }

int WWW_Get_Custom_PropThreadPriority(MonoObject* self) { return Self(self)->GetThreadPriority(); }

void WWW_Set_Custom_PropThreadPriority(MonoObject* self, int priority) { Self(self)->SetThreadPriority(priority); }

MonoObject* WWW_Get_Custom_PropAssetBundle(MonoObject* self)
{
    // Uses Self and not ReadableRequest, because the bundle is the one thing a cached request may
    // give out.
    AssetBundle* bundle = GetAssetBundleFromWWW(Self(self));
    return bundle != nullptr ? GetManagedWrapper(bundle) : nullptr;
}
}

void RegisterWWWInternalCalls()
{
    // The .ctor row is the cached constructor. An ordinary request is set up through InitWWW
    // instead.
    static const InternalCall calls[] = {
        KORVA_ICALL("KorvaEngine.WWW::InitWWW", WWW_CUSTOM_InitWWW),
        KORVA_ICALL("KorvaEngine.WWW::.ctor", WWW_CUSTOM_CachedConstructor),
        KORVA_ICALL("KorvaEngine.WWW::DestroyWWW", WWW_CUSTOM_DestroyWWW),
        KORVA_ICALL("KorvaEngine.WWW::get_responseHeadersString", WWW_Get_Custom_PropResponseHeadersString),
        KORVA_ICALL("KorvaEngine.WWW::get_bytes", WWW_Get_Custom_PropBytes),
        KORVA_ICALL("KorvaEngine.WWW::get_size", WWW_Get_Custom_PropSize),
        KORVA_ICALL("KorvaEngine.WWW::get_error", WWW_Get_Custom_PropError),
        KORVA_ICALL("KorvaEngine.WWW::GetTexture", WWW_CUSTOM_GetTexture),
        KORVA_ICALL("KorvaEngine.WWW::LoadImageIntoTexture", WWW_CUSTOM_LoadImageIntoTexture),
        KORVA_ICALL("KorvaEngine.WWW::GetAudioClip", WWW_CUSTOM_GetAudioClip),
        KORVA_ICALL("KorvaEngine.WWW::get_oggVorbis", WWW_Get_Custom_PropOggVorbis),
        KORVA_ICALL("KorvaEngine.WWW::get_isDone", WWW_Get_Custom_PropIsDone),
        KORVA_ICALL("KorvaEngine.WWW::GetURL", WWW_CUSTOM_GetURL),
        KORVA_ICALL("KorvaEngine.WWW::get_progress", WWW_Get_Custom_PropProgress),
        KORVA_ICALL("KorvaEngine.WWW::get_uploadProgress", WWW_Get_Custom_PropUploadProgress),
        KORVA_ICALL("KorvaEngine.WWW::LoadKorvaWeb", WWW_CUSTOM_LoadKorvaWeb),
        KORVA_ICALL("KorvaEngine.WWW::get_url", WWW_Get_Custom_PropUrl),
        KORVA_ICALL("KorvaEngine.WWW::get_assetBundle", WWW_Get_Custom_PropAssetBundle),
        KORVA_ICALL("KorvaEngine.WWW::get_threadPriority", WWW_Get_Custom_PropThreadPriority),
        KORVA_ICALL("KorvaEngine.WWW::set_threadPriority", WWW_Set_Custom_PropThreadPriority),
    };
    RegisterInternalCalls(calls);
}
