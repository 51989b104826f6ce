using System.Globalization;
using KorvaEngine;

// On the UI camera: logs after each frame's updates the colour of every watched widget, switches a
// button's enabled state and another button's tint component off at the frames given, logs the
// messages the controls send here (with the control the kit names current), the start states,
// and each frame the open or fading lists of the popups with their labels in level units.
public class ControlsReport : MonoBehaviour
{
    public UITexture[] watched;
    public UIButton disabler;
    public int disableFrame;
    public UIButton midBlend;
    public int midBlendOffFrame;
    public UICheckbox[] checkboxes;
    public UISlider volume;
    public UIPopupList[] popups;
    public int clearSelectionFrame;
    public UISavedOption savedOption;
    public int closeOptionsFrame;

    static string F(float value)
    {
        return value.ToString("R", CultureInfo.InvariantCulture);
    }

    string Frame()
    {
        return "frame " + Time.frameCount + " ";
    }

    void Update()
    {
        if (Time.frameCount == disableFrame)
        {
            disabler.isEnabled = false;
            Debug.Log("probe disabled " + Frame() + disabler.name);
        }
        if (Time.frameCount == midBlendOffFrame)
        {
            midBlend.enabled = false;
            Debug.Log("probe tint off " + Frame() + midBlend.name);
        }
        if (Time.frameCount == 2)
        {
            for (int i = 0; i < checkboxes.Length; ++i)
                Debug.Log("probe start " + checkboxes[i].name + " " + checkboxes[i].isChecked);
            Debug.Log("probe start volume " + F(volume.value));
        }
        // As a screen closing would: the option group stores its choice.
        if (Time.frameCount == closeOptionsFrame)
        {
            savedOption.enabled = false;
            Debug.Log("probe options closed " + Frame() + PlayerPrefs.GetString(savedOption.storageKey));
        }
        if (Time.frameCount == clearSelectionFrame)
        {
            popups[0].selection = null;
            Debug.Log("probe cleared " + Frame() + popups[0].name + " " + (popups[0].selection == null));
        }
    }

    void LateUpdate()
    {
        for (int i = 0; i < watched.Length; ++i)
        {
            Color c = watched[i].color;
            Debug.Log("probe colour " + Frame() + watched[i].name + " " + F(c.r) + " " + F(c.g) + " " + F(c.b) + " " + F(c.a));
        }
        for (int i = 0; i < popups.Length; ++i)
        {
            UIPopupList popup = popups[i];
            Transform list = popup.transform.parent.Find(UILiterals.PopupListObject);
            if (list == null)
                continue;
            UILabel[] labels = list.GetComponentsInChildren<UILabel>();
            Collider[] colliders = list.GetComponentsInChildren<Collider>();
            int enabledColliders = 0;
            for (int k = 0; k < colliders.Length; ++k)
                if (colliders[k].enabled)
                    ++enabledColliders;
            Debug.Log("probe list " + Frame() + popup.name + " open " + popup.isOpen + " alpha " + F(labels.Length > 0 ? labels[0].color.a : -1f) +
                      " colliders " + enabledColliders + " of " + colliders.Length);
            Transform root = transform.parent;
            for (int k = 0; k < labels.Length; ++k)
            {
                Vector3 p = root.InverseTransformPoint(labels[k].transform.position);
                Debug.Log("probe label " + Frame() + popup.name + " " + F(p.x) + " " + F(p.y) + " " + labels[k].text);
            }
        }
    }

    void OnButtonMessage(GameObject sender)
    {
        Debug.Log("probe message " + Frame() + sender.name);
    }

    void OnCheckbox(bool state)
    {
        Debug.Log("probe checkbox " + Frame() + UICheckbox.current.name + " " + state);
    }

    void OnSlider(float value)
    {
        Debug.Log("probe slider " + Frame() + UISlider.current.name + " " + F(value));
    }

    void OnPopup(string item)
    {
        UIPopupList popup = UIPopupList.current;
        Debug.Log("probe popup " + Frame() + popup.name + " " + item + " caption " + (popup.captionLabel != null ? popup.captionLabel.text : "none"));
    }
}
