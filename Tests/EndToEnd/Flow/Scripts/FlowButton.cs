using KorvaEngine;

namespace FlowLevel
{
    // A tap on it opens the menu through the panel manager and plays the click's effect.
    public class FlowButton : MonoBehaviour
    {
        public PanelBase menu;
        public AudioClip effect;

        void OnClick()
        {
            FlowProbe.Report("tap on " + name);
            PanelManager.OpenPanel(menu);
            SoundManager.GetInstance().PlayEffect(effect);
        }
    }
}
