using System;
using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // Serialized files opened from a downloaded or in-memory bundle, with their assets by name.
    public sealed class AssetBundle : Object
    {
        AssetBundle()
        {
        }

        // Opens the bundle in the background; the request's assetBundle is it once done.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern AssetBundleCreateRequest CreateFromMemory(byte[] binary);

        // An uncompressed bundle file on disk, opened in place; null when it cannot be.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern AssetBundle CreateFromFile(string path);

        public extern Object mainAsset
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Whether an asset of the name is in the bundle; loads nothing.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool Contains(string name);

        public Object Load(string name)
        {
            return Load(name, typeof(Object));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Object Load(string name, Type type);

        // Loads what the asset needs in the background; the request's asset is it once done.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern AssetBundleRequest LoadAsync(string name, Type type);

        public Object[] LoadAll()
        {
            return LoadAll(typeof(Object));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Object[] LoadAll(Type type);

        // Closes the bundle's files; with true, every object loaded from them goes too.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Unload(bool unloadAllLoadedObjects);
    }
}
