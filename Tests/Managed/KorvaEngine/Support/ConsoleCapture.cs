using System;
using System.Runtime.CompilerServices;

namespace KorvaEngine.Tests
{
    // What the engine prints while it lives.
    sealed class ConsoleCapture : IDisposable
    {
        string m_Text;

        public ConsoleCapture()
        {
            Begin();
        }

        // Ends the capture on first use.
        public string Text
        {
            get
            {
                if (m_Text == null)
                    m_Text = End();
                return m_Text;
            }
        }

        public void Dispose()
        {
            if (m_Text == null)
                m_Text = End();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Begin();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string End();
    }
}
