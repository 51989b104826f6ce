using System;
using KorvaEngine;

namespace FlowLevel
{
    // Prints, with the frame, the menu's state changes, the counter's texts, the pause and the
    // quit; logs (for the touch script's waits) when the menu is shown and when it has closed,
    // and then changes to phase 3. Every line it prints begins with "FlowProbe: ".
    public class FlowProbe : MonoBehaviour
    {
        public PanelBase menu;
        public UILabel counter;
        bool wasActive;
        bool shownLogged;
        bool wasBlocking;
        string lastCount;

        void Update()
        {
            bool active = menu.gameObject.activeSelf;
            if (active && !shownLogged && menu.IsIdleOpen())
            {
                shownLogged = true;
                Debug.Log("FlowProbe: frame " + Time.frameCount + " Menu shown");
            }
            if (wasActive && !active)
            {
                Debug.Log("FlowProbe: frame " + Time.frameCount + " Menu closed");
                PhaseManager.GetInstance().ChangePhase((int)CommonDefine.Phase.Lobby);
            }
            wasActive = active;
            bool blocking = PanelManager.IsBlocking();
            if (blocking != wasBlocking)
                Report("blocking " + blocking);
            wasBlocking = blocking;
            if (counter.text != lastCount)
            {
                lastCount = counter.text;
                Report("count " + lastCount);
            }
        }

        void OnApplicationPause(bool paused)
        {
            Report("OnApplicationPause " + paused);
        }

        void OnApplicationQuit()
        {
            Report("OnApplicationQuit");
        }

        public static void Report(string line)
        {
            Console.WriteLine("FlowProbe: frame " + Time.frameCount + " " + line);
        }
    }
}
