#pragma once
// The scripts' wrapper of a background load.
#include <mono/metadata/object.h>

class AsyncOperation;

// A new managed KorvaEngine.AsyncOperation for the operation, or of the given class derived
// from it (AssetBundleCreateRequest); it takes over the caller's reference, which it gives back
// when it is finalized. Null (and the reference given back) when the runtime has no such class.
MonoObject* CreateManagedAsyncOperation(AsyncOperation* operation, MonoClass* derivedClass = nullptr);
// The native operation of a managed KorvaEngine.AsyncOperation; null once it let go.
AsyncOperation* ManagedAsyncOperationToNative(MonoObject* wrapper);
