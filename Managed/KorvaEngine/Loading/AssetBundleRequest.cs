using System;
using System.Runtime.InteropServices;

namespace KorvaEngine
{
    // The background load of an asset of a bundle; the engine fills every field.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class AssetBundleRequest : AsyncOperation
    {
#pragma warning disable 649
        internal AssetBundle m_AssetBundle;
        internal string m_Path;
        internal Type m_Type;
#pragma warning restore 649

        AssetBundleRequest()
        {
        }

        // The asset, loaded from the bundle by name and type.
        public Object asset
        {
            get
            {
                if (m_AssetBundle == null)
                    throw new NullReferenceException();
                return m_AssetBundle.Load(m_Path, m_Type);
            }
        }
    }
}
