using System.Collections.Generic;
using KorvaEngine;

// A drop-down list of strings. A click builds the list beside the control: a background, a
// highlight and one label per item, each with a collider and listener callbacks; hovering moves
// the highlight and a press selects the item. Losing the selection (or Escape) closes it. The
// selection shows in an optional caption and is announced while `current` names the list.
public class UIPopupList : MonoBehaviour
{
    public enum Position
    {
        Auto,
        Above,
        Below,
    }

    public delegate void OnSelectionChange(string item);

    const float AnimationSeconds = 0.15f;

    public static UIPopupList current;

    public UIAtlas atlas;
    public UIFont font;
    public UILabel captionLabel;
    public string backgroundSpriteName;
    public string highlightSpriteName;
    public List<string> items = new List<string>();
    public GameObject eventReceiver;
    public string functionName = UILiterals.PopupSelectionMessage;
    public OnSelectionChange onSelectionChanged;
    [SerializeField] string selectedItem;
    public Position placement = Position.Auto;
    public Vector2 padding = new Vector2(4f, 4f);
    public float textScale = 1f;
    public Color textColor = Color.white;
    public Color backgroundColor = Color.white;
    public Color highlightColor = new Color(152f / 255f, 1f, 0.2f, 1f);
    public bool animated = true;
    public bool localized = false;

    UIPanel panel;
    GameObject listRoot;
    UISprite listBackground;
    UISprite listHighlight;
    UILabel highlightedLabel;
    List<UILabel> itemLabels = new List<UILabel>();
    float backgroundBorderTop = 0f;

    public bool isOpen { get { return listRoot != null; } }

    public string selection
    {
        get { return selectedItem; }
        set
        {
            bool changed = selectedItem != value;
            if (changed)
            {
                selectedItem = value;
                if (selectedItem == null)
                    return;
                if (captionLabel != null)
                    captionLabel.text = localized ? Localization.Localize(value) : value;
            }
            if (selectedItem == null || (!changed && captionLabel != null))
                return;
            current = this;
            if (onSelectionChanged != null)
                onSelectionChanged(selectedItem);
            if (eventReceiver != null && !string.IsNullOrEmpty(functionName) && Application.isPlaying)
                eventReceiver.SendMessage(functionName, selectedItem, SendMessageOptions.DontRequireReceiver);
            current = null;
        }
    }

    // The control's key navigation stays off while the list has the keys.
    public bool handlesKeys
    {
        get
        {
            UIButtonKeys keys = GetComponent<UIButtonKeys>();
            return keys == null || !keys.enabled;
        }
        set
        {
            UIButtonKeys keys = GetComponent<UIButtonKeys>();
            if (keys != null)
                keys.enabled = !value;
        }
    }

    void Start()
    {
        if (string.IsNullOrEmpty(selectedItem))
        {
            if (items.Count > 0)
                selection = items[0];
        }
        else
        {
            string s = selectedItem;
            selectedItem = null;
            selection = s;
        }
    }

    void OnLanguageChanged(Localization loc)
    {
        if (localized && captionLabel != null)
            captionLabel.text = loc.Get(selectedItem);
    }

    void Highlight(UILabel lbl, bool instant)
    {
        if (listHighlight == null)
            return;
        TweenPosition sliding = lbl.GetComponent<TweenPosition>();
        if (sliding != null && sliding.enabled)
            return;
        highlightedLabel = lbl;
        UIAtlas.Sprite sp = listHighlight.GetAtlasSprite();
        if (sp == null)
            return;
        float scale = atlas.pixelSize;
        float offsetX = (sp.inner.xMin - sp.outer.xMin) * scale;
        float offsetY = (sp.inner.yMin - sp.outer.yMin) * scale;
        Vector3 pos = lbl.cachedTransform.localPosition + new Vector3(-offsetX, offsetY, 1f);
        if (instant || !animated)
        {
            listHighlight.cachedTransform.localPosition = pos;
        }
        else
        {
            TweenPosition.Begin(listHighlight.gameObject, 0.1f, pos).method = UITweener.Method.EaseOut;
        }
    }

    void SelectLabel(UILabel lbl, bool instant)
    {
        Highlight(lbl, instant);
        UIEventListener listener = lbl.gameObject.GetComponent<UIEventListener>();
        selection = listener.parameter as string;
        UIButtonSound[] sounds = GetComponents<UIButtonSound>();
        for (int i = 0; i < sounds.Length; ++i)
            if (sounds[i].trigger == UIButtonSound.Trigger.OnClick)
                UITools.PlayClip(sounds[i].audioClip, 1f, 1f);
    }

    void OnItemHover(GameObject go, bool isOver)
    {
        if (isOver)
            Highlight(go.GetComponent<UILabel>(), false);
    }

    void OnItemPress(GameObject go, bool isPressed)
    {
        if (isPressed)
            SelectLabel(go.GetComponent<UILabel>(), true);
    }

    void OnKey(KeyCode key)
    {
        if (!enabled || !UITools.IsActiveInScene(gameObject) || !handlesKeys)
            return;
        int index = itemLabels.IndexOf(highlightedLabel);
        if (key == KeyCode.UpArrow)
        {
            if (index > 0)
                SelectLabel(itemLabels[index - 1], false);
        }
        else if (key == KeyCode.DownArrow)
        {
            if (index + 1 < itemLabels.Count)
                SelectLabel(itemLabels[index + 1], false);
        }
        else if (key == KeyCode.Escape)
        {
            OnSelect(false);
        }
    }

    void OnSelect(bool isSelected)
    {
        if (isSelected || listRoot == null)
            return;
        itemLabels.Clear();
        handlesKeys = false;
        if (animated)
        {
            // Fades out, no longer clickable, and goes when the fade ends.
            UIWidget[] widgets = listRoot.GetComponentsInChildren<UIWidget>();
            for (int i = 0; i < widgets.Length; ++i)
            {
                Color c = widgets[i].color;
                c.a = 0f;
                TweenColor.Begin(widgets[i].gameObject, AnimationSeconds, c).method = UITweener.Method.EaseOut;
            }
            Collider[] colliders = listRoot.GetComponentsInChildren<Collider>();
            for (int i = 0; i < colliders.Length; ++i)
                colliders[i].enabled = false;
            UpdateManager.DestroyLater(listRoot, AnimationSeconds);
        }
        else
        {
            Destroy(listRoot);
        }
        listBackground = null;
        listHighlight = null;
        listRoot = null;
    }

    void AnimateColor(UIWidget widget)
    {
        Color c = widget.color;
        widget.color = new Color(c.r, c.g, c.b, 0f);
        TweenColor.Begin(widget.gameObject, AnimationSeconds, c).method = UITweener.Method.EaseOut;
    }

    void AnimatePosition(UIWidget widget, bool placeAbove, float bottom)
    {
        Vector3 target = widget.cachedTransform.localPosition;
        Vector3 start = placeAbove ? new Vector3(target.x, bottom, target.z) : new Vector3(target.x, 0f, target.z);
        widget.cachedTransform.localPosition = start;
        TweenPosition.Begin(widget.gameObject, AnimationSeconds, target).method = UITweener.Method.EaseOut;
    }

    void AnimateScale(UIWidget widget, bool placeAbove, float bottom)
    {
        GameObject go = widget.gameObject;
        Transform t = widget.cachedTransform;
        float minSize = font.size * textScale + backgroundBorderTop * 2f;
        Vector3 scale = t.localScale;
        t.localScale = new Vector3(scale.x, minSize, scale.z);
        TweenScale.Begin(go, AnimationSeconds, scale).method = UITweener.Method.EaseOut;
        if (placeAbove)
        {
            Vector3 pos = t.localPosition;
            t.localPosition = new Vector3(pos.x, pos.y - scale.y + minSize, pos.z);
            TweenPosition.Begin(go, AnimationSeconds, pos).method = UITweener.Method.EaseOut;
        }
    }

    void AnimateWidget(UIWidget widget, bool placeAbove, float bottom)
    {
        AnimateColor(widget);
        AnimatePosition(widget, placeAbove, bottom);
    }

    void OnClick()
    {
        if (!enabled || !UITools.IsActiveInScene(gameObject) || listRoot != null || atlas == null || font == null || items.Count == 0)
        {
            OnSelect(false);
            return;
        }
        itemLabels.Clear();
        handlesKeys = true;
        if (panel == null)
            panel = UIPanel.Find(transform, true);

        Transform myTrans = transform;
        Bounds bounds = UIMath.GetWidgetBoundsLocal(myTrans.parent, myTrans);

        listRoot = new GameObject(UILiterals.PopupListObject);
        listRoot.layer = gameObject.layer;
        Transform t = listRoot.transform;
        t.parent = myTrans.parent;
        t.localPosition = bounds.min;
        t.localRotation = Quaternion.identity;
        t.localScale = Vector3.one;

        listBackground = UITools.CreateSprite(listRoot, atlas, backgroundSpriteName);
        listBackground.pivot = UIWidget.Pivot.TopLeft;
        listBackground.depth = UITools.NextWidgetDepth(panel.gameObject);
        listBackground.color = backgroundColor;
        Vector4 bgPadding = listBackground.border;
        backgroundBorderTop = bgPadding.y;
        listBackground.cachedTransform.localPosition = new Vector3(0f, bgPadding.y, 0f);

        listHighlight = UITools.CreateSprite(listRoot, atlas, highlightSpriteName);
        listHighlight.pivot = UIWidget.Pivot.TopLeft;
        listHighlight.color = highlightColor;
        UIAtlas.Sprite hlsp = listHighlight.GetAtlasSprite();
        if (hlsp == null)
            return;
        float hlspHeight = hlsp.inner.yMin - hlsp.outer.yMin;
        float fontScale = font.size * font.pixelSize * textScale;
        float x = 0f, y = -padding.y;
        var labels = new List<UILabel>();

        for (int i = 0; i < items.Count; ++i)
        {
            string s = items[i];
            UILabel lbl = UITools.CreateWidget<UILabel>(listRoot);
            lbl.pivot = UIWidget.Pivot.TopLeft;
            lbl.font = font;
            lbl.text = localized && Localization.exists ? Localization.instance.Get(s) : s;
            lbl.color = textColor;
            lbl.cachedTransform.localPosition = new Vector3(bgPadding.x + padding.x, y, -1f);
            lbl.MakePixelPerfect();
            if (textScale != 1f)
            {
                Vector3 scale = lbl.cachedTransform.localScale;
                lbl.cachedTransform.localScale = scale * textScale;
            }
            labels.Add(lbl);
            y -= fontScale;
            y -= padding.y;
            x = Mathf.Max(x, lbl.relativeSize.x * fontScale);

            UIEventListener listener = UIEventListener.Get(lbl.gameObject);
            listener.onHover = OnItemHover;
            listener.onPress = OnItemPress;
            listener.parameter = s;
            if (selectedItem == s)
                Highlight(lbl, true);
            itemLabels.Add(lbl);
        }

        // At least as wide as the control.
        x = Mathf.Max(x, bounds.size.x - (bgPadding.x + padding.x) * 2f);
        Vector3 bcCenter = new Vector3(x * 0.5f / fontScale, -0.5f, 0f);
        Vector3 bcSize = new Vector3(x / fontScale, (fontScale + padding.y) / fontScale, 1f);
        for (int i = 0; i < labels.Count; ++i)
        {
            BoxCollider bc = UITools.FitBoxCollider(labels[i].gameObject);
            bcCenter.z = bc.center.z;
            bc.center = bcCenter;
            bc.size = bcSize;
        }

        x += (bgPadding.x + padding.x) * 2f;
        y -= bgPadding.y;
        listBackground.cachedTransform.localScale = new Vector3(x, -y + bgPadding.y, 1f);
        float pixel = atlas.pixelSize * 2f;
        listHighlight.cachedTransform.localScale = new Vector3(
            x - (bgPadding.x + padding.x) * 2f + (hlsp.inner.xMin - hlsp.outer.xMin) * pixel, fontScale + hlspHeight * pixel, 1f);

        bool placeAbove = placement == Position.Above;
        if (placement == Position.Auto)
        {
            UICamera cam = UICamera.FindCameraForLayer(gameObject.layer);
            if (cam != null)
                placeAbove = cam.cachedCamera.WorldToViewportPoint(myTrans.position).y < 0.5f;
        }

        if (animated)
        {
            float bottom = y + fontScale;
            AnimateWidget(listHighlight, placeAbove, bottom);
            for (int i = 0; i < labels.Count; ++i)
                AnimateWidget(labels[i], placeAbove, bottom);
            AnimateColor(listBackground);
            AnimateScale(listBackground, placeAbove, bottom);
        }

        if (placeAbove)
            t.localPosition = new Vector3(bounds.min.x, bounds.max.y - y - bgPadding.y, bounds.min.z);
    }
}
