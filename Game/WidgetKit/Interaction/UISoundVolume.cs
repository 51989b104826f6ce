using KorvaEngine;

// Makes the slider on this object the control of the kit's sound volume.
public class UISoundVolume : MonoBehaviour
{
    UISlider slider;

    void Awake()
    {
        slider = GetComponent<UISlider>();
        slider.value = UITools.globalVolume;
        slider.eventReceiver = gameObject;
    }

    // The slider's default change message.
    void OnSliderValueChanged(float val)
    {
        UITools.globalVolume = val;
    }
}
