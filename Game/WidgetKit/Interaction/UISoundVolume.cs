using KorvaEngine;

// Makes the slider on this object the control of the kit's sound volume.
public class UISoundVolume : MonoBehaviour
{
    UISlider slider;

    void Awake()
    {
        slider = GetComponent<UISlider>();
        if (slider == null)
        {
            Debug.LogWarning("UISoundVolume on " + name + " has no slider to control the volume");
            return;
        }
        slider.value = UITools.globalVolume;
        slider.eventReceiver = gameObject;
    }

    // The slider's default change message.
    void OnSliderValueChanged(float val)
    {
        UITools.globalVolume = val;
    }
}
