// Internal calls of KorvaEngine.ADBannerView and KorvaEngine.ADInterstitialAd.
#include <mono/metadata/object.h>

#include <set>

#include "PlatformDependent/iPhonePlayer/AdvertisingServices.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// The wrappers keep their record's address in their field m_Ptr (0 for none).
MonoClassField* PointerField(MonoObject* self)
{
    // Mono would read the class through a null object, so a null wrapper raises the managed
    // exception first.
    if (self == nullptr)
        RaiseBareNullReferenceException();
    // The lookup goes by the object's own class, so one helper serves both wrapper types. Mono
    // returns null if the class has no such field, which is why both callers test the result.
    return mono_class_get_field_from_name(mono_object_get_class(self), "m_Ptr");
}

// Nothing checks Record against the wrapper: the field's bits are copied straight into the
// pointer. Callers must name the type that the wrapper's InitWrapper stored.
template <class Record>
Record* RecordOf(MonoObject* self)
{
    // Starts as null so that a missing field and a field holding 0 both read as no record.
    Record* record = nullptr;
    if (MonoClassField* field = PointerField(self))
        mono_field_get_value(self, field, &record);
    return record;
}

template <class Record>
void SetRecord(MonoObject* self, Record* record)
{
    // Mono takes the address of a value to store in a non-reference field, hence the pointer to
    // the pointer.
    if (MonoClassField* field = PointerField(self))
        mono_field_set_value(self, field, &record);
}

// Null covers both a wrapper without a record and a record without a view, so callers need one
// test. The pointer is borrowed; the record keeps ownership.
PlatformBannerView* Banner(MonoObject* self)
{
    ADBannerRecord* record = RecordOf<ADBannerRecord>(self);
    return record != nullptr ? record->bannerView.get() : nullptr;
}

PlatformInterstitialAd* Interstitial(MonoObject* self)
{
    // Same scheme as Banner, with the same borrowed pointer: do not keep it past the record's
    // destruction.
    ADInterstitialRecord* record = RecordOf<ADInterstitialRecord>(self);
    return record != nullptr ? record->interstitial.get() : nullptr;
}

// Copies a native error into a new managed ADError. Null stands for no error, and also for a
// missing ADError class, which is logged.
MonoObject* MakeADError(const ADErrorRecord* error)
{
    if (error == nullptr)
        return nullptr;
    MonoClass* klass = GetScriptingManager().FindClass("KorvaEngine", "ADError");
    if (klass == nullptr)
    {
        ErrorString("The scripting runtime has no KorvaEngine.ADError class");
        return nullptr;
    }
    MonoObject* object = NewManagedObject(klass);
    int32_t code = error->code;
    // The code is a value field, so Mono gets its address; the two strings are references and are
    // passed as the object pointers themselves.
    mono_field_set_value(object, mono_class_get_field_from_name(klass, "m_Code"), &code);
    mono_field_set_value(object, mono_class_get_field_from_name(klass, "m_Description"),
                         CreateManagedStringFromStd(error->description));
    mono_field_set_value(object, mono_class_get_field_from_name(klass, "m_Reason"), CreateManagedStringFromStd(error->reason));
    return object;
}

// --- ADBannerView ---
void ADBannerView_InitWrapper(MonoObject* self) { SetRecord(self, CreateADBannerRecord()); }

void ADBannerView_Destroy(MonoObject* self)
{
    DestroyADBannerRecord(RecordOf<ADBannerRecord>(self));
    // Clearing the field makes later calls on this wrapper find no record instead of a stale
    // address; they then answer false, 0 or null, or do nothing.
    SetRecord<ADBannerRecord>(self, nullptr);
}

void ADBannerView_Show(MonoObject* self)
{
    if (PlatformBannerView* banner = Banner(self))
        banner->hidden = false;
}

void ADBannerView_Hide(MonoObject* self)
{
    if (PlatformBannerView* banner = Banner(self))
        banner->hidden = true;
}

mono_bool ADBannerView_get_visible(MonoObject* self)
{
    PlatformBannerView* banner = Banner(self);
    // Tells only that the banner is not hidden; whether it has an ad to show is what get_loaded
    // answers.
    return banner != nullptr && !banner->hidden;
}

mono_bool ADBannerView_get_loaded(MonoObject* self)
{
    PlatformBannerView* banner = Banner(self);
    return banner != nullptr && banner->isBannerLoaded();
}

mono_bool ADBannerView_get_actionInProgress(MonoObject* self)
{
    PlatformBannerView* banner = Banner(self);
    return banner != nullptr && banner->isBannerViewActionInProgress();
}

void ADBannerView_CancelAction(MonoObject* self)
{
    if (PlatformBannerView* banner = Banner(self))
        banner->cancelBannerViewAction();
}

MonoObject* ADBannerView_get_error(MonoObject* self)
{
    ADBannerRecord* record = RecordOf<ADBannerRecord>(self);
    // The error comes from the record's delegate, not from the view. && binds tighter than ?:, so
    // both tests guard the call.
    return record != nullptr && record->delegate ? MakeADError(record->delegate->error()) : nullptr;
}

MonoArray* ADBannerView_get_requiredSizeIdentifiers(MonoObject* self)
{
    MonoClass* klass = GetScriptingManager().FindClass("KorvaEngine", "ADSizeIdentifier");
    // Gathered first because a Mono array's length is fixed when it is made. Identifiers other
    // than 1 and 2 are left out, so {1, 2, 5} gives two elements; without a banner the result is
    // an empty array, not null.
    std::vector<int32_t> codes;
    if (PlatformBannerView* banner = Banner(self))
        for (int identifier : banner->requiredContentSizeIdentifiers)
            if (identifier == 1 || identifier == 2)
                codes.push_back(identifier);
    // Elements are written as int32_t with either class, so ADSizeIdentifier must stay 32 bits
    // wide.
    MonoArray* array = mono_array_new(mono_domain_get(), klass != nullptr ? klass : mono_get_int32_class(), codes.size());
    for (size_t i = 0; i < codes.size(); ++i)
        mono_array_set(array, int32_t, i, codes[i]);
    return array;
}

void ADBannerView_set_requiredSizeIdentifiers(MonoObject* self, MonoArray* identifiers)
{
    PlatformBannerView* banner = Banner(self);
    if (banner == nullptr)
        return;
    // The set drops repeats and the test below drops unknown codes: [2, 1, 2, 7] becomes {1, 2}.
    // It replaces the banner's former set as a whole, so an empty array clears it.
    std::set<int> required;
    const int count = GetManagedArrayLength(identifiers);
    for (int i = 0; i < count; ++i)
    {
        const int32_t code = mono_array_get(identifiers, int32_t, i);
        if (code == 1 || code == 2)
            required.insert(code);
    }
    banner->requiredContentSizeIdentifiers = required;
}

int ADBannerView_get_currentSizeIdentifier(MonoObject* self)
{
    PlatformBannerView* banner = Banner(self);
    // The 0 for no banner cannot be mistaken for either identifier accepted above, 1 or 2.
    return banner != nullptr ? banner->currentContentSizeIdentifier : 0;
}

void ADBannerView_set_currentSizeIdentifier(MonoObject* self, int identifier)
{
    // The identifier is passed on unfiltered, unlike those of the required set.
    if (PlatformBannerView* banner = Banner(self))
        banner->setCurrentContentSizeIdentifier(identifier);
}

mono_bool ADBannerView_get_autoSize(MonoObject* self)
{
    ADBannerRecord* record = RecordOf<ADBannerRecord>(self);
    // Read from the record itself, so the setting is available even when the record has no view.
    return record != nullptr && record->autoSize;
}

void ADBannerView_set_autoSize(MonoObject* self, mono_bool autoSize)
{
    if (ADBannerRecord* record = RecordOf<ADBannerRecord>(self))
    {
        record->autoSize = autoSize;
        // As after a rotation, for every banner.
        NotifyADBannersDidRotate();
    }
}

int ADBannerView_get_autoPosition(MonoObject* self)
{
    ADBannerRecord* record = RecordOf<ADBannerRecord>(self);
    return record != nullptr ? record->autoPosition : 0;
}

void ADBannerView_set_autoPosition(MonoObject* self, int position)
{
    if (ADBannerRecord* record = RecordOf<ADBannerRecord>(self))
    {
        // Written before the notification so that whatever it runs finds the new value; as with
        // autoSize, it goes out to all banners and not just this one.
        record->autoPosition = position;
        NotifyADBannersDidRotate();
    }
}

void ADBannerView_INTERNAL_get_position(MonoObject* self, Vector2f* position)
{
    // The vector comes back through the pointer. Without a banner it is (0, 0), which looks the
    // same as a banner placed at the origin.
    PlatformBannerView* banner = Banner(self);
    *position = banner != nullptr ? Vector2f(banner->x, banner->y) : Vector2f(0.0f, 0.0f);
}

void ADBannerView_INTERNAL_set_position(MonoObject* self, const Vector2f* position)
{
    if (PlatformBannerView* banner = Banner(self))
    {
        // The position lives only in the view, so it is dropped when there is none.
        banner->x = position->x;
        banner->y = position->y;
    }
}

void ADBannerView_GetSizeFromSizeIdentifier(int identifier, Vector2f* size)
{
    // Takes no wrapper, as the size depends on the identifier alone. Both paths write the result,
    // so the caller never reads an unset vector.
    if (!PlatformAdFramework::Get().Available())
    {
        *size = Vector2f(0.0f, 0.0f);
        return;
    }
    const PlatformAdSize banner = PlatformBannerSize(identifier);
    *size = Vector2f(banner.width, banner.height);
}

// --- ADInterstitialAd ---
void ADInterstitialAd_InitWrapper(MonoObject* self) { SetRecord(self, CreateADInterstitialRecord()); }

void ADInterstitialAd_Destroy(MonoObject* self)
{
    DestroyADInterstitialRecord(RecordOf<ADInterstitialRecord>(self));
    // As for banners, the address is cleared right after the record is destroyed, so that no later
    // call can follow it.
    SetRecord<ADInterstitialRecord>(self, nullptr);
}

mono_bool ADInterstitialAd_get_loaded(MonoObject* self)
{
    PlatformInterstitialAd* ad = Interstitial(self);
    return ad != nullptr && ad->isLoaded();
}

mono_bool ADInterstitialAd_get_actionInProgress(MonoObject* self)
{
    PlatformInterstitialAd* ad = Interstitial(self);
    return ad != nullptr && ad->isActionInProgress();
}

void ADInterstitialAd_CancelAction(MonoObject* self)
{
    if (PlatformInterstitialAd* ad = Interstitial(self))
        ad->cancelAction();
}

mono_bool ADInterstitialAd_Present(MonoObject* self)
{
    ADInterstitialRecord* record = RecordOf<ADInterstitialRecord>(self);
    // Presenting needs the record as a whole, not just the ad, so this does not go through
    // Interstitial(); without a record the answer is false.
    return record != nullptr && PresentADInterstitial(*record);
}

mono_bool ADInterstitialAd_get_visible(MonoObject* self)
{
    ADInterstitialRecord* record = RecordOf<ADInterstitialRecord>(self);
    // The showing flag alone is not enough: an ad that is no longer loaded reports false even
    // while the flag is set.
    return record != nullptr && record->interstitial && record->interstitial->isLoaded() && record->showing;
}

MonoObject* ADInterstitialAd_get_error(MonoObject* self)
{
    ADInterstitialRecord* record = RecordOf<ADInterstitialRecord>(self);
    return record != nullptr && record->delegate ? MakeADError(record->delegate->error()) : nullptr;
}

// Binds managed method names to the functions above. A new binding needs a row here, and its name
// must match the managed declaration exactly. Mono calls through the pointer without checking the
// signature, so parameters must match too: instance methods receive the wrapper first, a static
// one such as GetSizeFromSizeIdentifier does not.
const InternalCall kAdvertisingCalls[] = {
    KORVA_ICALL("KorvaEngine.ADBannerView::InitWrapper", ADBannerView_InitWrapper),
    KORVA_ICALL("KorvaEngine.ADBannerView::Destroy", ADBannerView_Destroy),
    KORVA_ICALL("KorvaEngine.ADBannerView::Show", ADBannerView_Show),
    KORVA_ICALL("KorvaEngine.ADBannerView::Hide", ADBannerView_Hide),
    KORVA_ICALL("KorvaEngine.ADBannerView::get_visible", ADBannerView_get_visible),
    KORVA_ICALL("KorvaEngine.ADBannerView::get_loaded", ADBannerView_get_loaded),
    KORVA_ICALL("KorvaEngine.ADBannerView::get_actionInProgress", ADBannerView_get_actionInProgress),
    KORVA_ICALL("KorvaEngine.ADBannerView::CancelAction", ADBannerView_CancelAction),
    KORVA_ICALL("KorvaEngine.ADBannerView::get_error", ADBannerView_get_error),
    KORVA_ICALL("KorvaEngine.ADBannerView::get_requiredSizeIdentifiers", ADBannerView_get_requiredSizeIdentifiers),
    KORVA_ICALL("KorvaEngine.ADBannerView::set_requiredSizeIdentifiers", ADBannerView_set_requiredSizeIdentifiers),
    KORVA_ICALL("KorvaEngine.ADBannerView::get_currentSizeIdentifier", ADBannerView_get_currentSizeIdentifier),
    KORVA_ICALL("KorvaEngine.ADBannerView::set_currentSizeIdentifier", ADBannerView_set_currentSizeIdentifier),
    KORVA_ICALL("KorvaEngine.ADBannerView::get_autoSize", ADBannerView_get_autoSize),
    KORVA_ICALL("KorvaEngine.ADBannerView::set_autoSize", ADBannerView_set_autoSize),
    KORVA_ICALL("KorvaEngine.ADBannerView::get_autoPosition", ADBannerView_get_autoPosition),
    KORVA_ICALL("KorvaEngine.ADBannerView::set_autoPosition", ADBannerView_set_autoPosition),
    KORVA_ICALL("KorvaEngine.ADBannerView::INTERNAL_get_position", ADBannerView_INTERNAL_get_position),
    KORVA_ICALL("KorvaEngine.ADBannerView::INTERNAL_set_position", ADBannerView_INTERNAL_set_position),
    KORVA_ICALL("KorvaEngine.ADBannerView::GetSizeFromSizeIdentifier", ADBannerView_GetSizeFromSizeIdentifier),
    KORVA_ICALL("KorvaEngine.ADInterstitialAd::InitWrapper", ADInterstitialAd_InitWrapper),
    KORVA_ICALL("KorvaEngine.ADInterstitialAd::Destroy", ADInterstitialAd_Destroy),
    KORVA_ICALL("KorvaEngine.ADInterstitialAd::get_loaded", ADInterstitialAd_get_loaded),
    KORVA_ICALL("KorvaEngine.ADInterstitialAd::get_actionInProgress", ADInterstitialAd_get_actionInProgress),
    KORVA_ICALL("KorvaEngine.ADInterstitialAd::CancelAction", ADInterstitialAd_CancelAction),
    KORVA_ICALL("KorvaEngine.ADInterstitialAd::Present", ADInterstitialAd_Present),
    KORVA_ICALL("KorvaEngine.ADInterstitialAd::get_visible", ADInterstitialAd_get_visible),
    KORVA_ICALL("KorvaEngine.ADInterstitialAd::get_error", ADInterstitialAd_get_error),
};
}  // namespace

// The functions and the table are local to this file, so this is the only way to reach them. It
// must run before managed code first calls one of these methods, as Mono looks an internal call up
// by name at that point.
void RegisterAdvertisingInternalCalls()
{
    RegisterInternalCalls(kAdvertisingCalls);
}
