using System.Collections.Generic;
using KorvaEngine;

// A pin on the lane: down when it tilts past maxTilt or has left the pin deck, respotted and hidden
// by the pin deck, showing the model of the player's pin set.
public class Pin : GameBehaviour
{
    // A marker at the top of the pin: the line from the pin's origin to it is the pin's axis.
    public Transform head;
    // Shown and hidden together with the pin.
    public GameObject companion;
    // The pin's own look, shown only while no pin-set model is: the models enclose it, so drawn
    // beside one it doubled every pin's draws for nothing.
    public GameObject body;
    public AudioClip pitClip;
    Dictionary<string, GameObject> models = new Dictionary<string, GameObject>();
    GameObject currentModel;
    public float maxTilt = 15.0f;
    const float TiltTolerance = 0.001f;
    Vector3 startPosition;
    Vector3 homeLocalPosition;
    Quaternion homeLocalRotation;
    Vector3 homeVelocity;
    Vector3 homeAngularVelocity;
    bool fallen;
    bool onDeck;
    bool pitSoundPlayed;

    void Awake()
    {
        Transform t = GetTransform();
        homeLocalPosition = t.localPosition;
        homeLocalRotation = t.localRotation;
        Rigidbody body = GetRigidbody();
        if (body != null)
        {
            homeVelocity = body.velocity;
            homeAngularVelocity = body.angularVelocity;
        }
    }

    void Start()
    {
        startPosition = GetPosition();
    }

    void Update()
    {
        if (head != null)
            EvaluateFallen();
    }

    void EvaluateFallen()
    {
        Vector3 axis = head.position - GetPosition();
        float tilt = Vector3.Angle(Vector3.up, axis);
        // A pin tilted by exactly maxTilt stands: the angle comes back a few millionths of a
        // degree off.
        fallen = tilt > maxTilt + TiltTolerance || !onDeck;
    }

    void OnTriggerEnter(Collider other)
    {
        if (pitSoundPlayed || !other.CompareTag(LaneTags.Pit))
            return;
        SoundManager sound = SoundManager.GetInstance();
        if (sound != null && !sound.IsPlaying(pitClip))
            sound.PlayEffect(pitClip);
        pitSoundPlayed = true;
    }

    void OnTriggerExit(Collider other)
    {
        if (other.CompareTag(LaneTags.PinDeck))
            onDeck = false;
    }

    public void SetPinModel(int pinSetId, int pinNumber)
    {
        PinInfo row = BallInfoManager.GetInstance().GetPinInfo(pinSetId);
        if (row == null)
        {
            Debug.LogWarning("Pin: no pin set " + pinSetId + " in the pin-set table");
            return;
        }
        string name = row.modelName ?? "";
        if (!models.ContainsKey(name))
        {
            GameObject model = PinModelCache.GetInstance().GetPinModel(name, pinNumber);
            // Without a model (its variant table never loaded) the pin keeps the one it shows.
            if (model == null)
                return;
            GameUtil.SetParentKeepLocal(model.transform, GetTransform());
            models[name] = model;
        }
        if (currentModel != null)
            currentModel.SetActive(false);
        currentModel = models[name];
        if (currentModel != null)
            currentModel.SetActive(true);
        ShowBody(currentModel == null);
    }

    void ShowBody(bool shown)
    {
        if (body != null)
            body.SetActive(shown);
    }

    public void ReleaseModels()
    {
        foreach (GameObject model in models.Values)
        {
            if (model != null)
                Object.DestroyImmediate(model);
        }
        models.Clear();
        currentModel = null;
        ShowBody(true);
    }

    public void Respot()
    {
        GetGameObject().SetActive(true);
        if (companion != null)
            companion.SetActive(true);
        pitSoundPlayed = false;
        Transform t = GetTransform();
        t.localPosition = homeLocalPosition;
        t.localRotation = homeLocalRotation;
        Rigidbody body = GetRigidbody();
        if (body != null)
        {
            body.isKinematic = false;
            body.velocity = homeVelocity;
            body.angularVelocity = homeAngularVelocity;
        }
        fallen = false;
        onDeck = true;
    }

    public void Hide()
    {
        GetGameObject().SetActive(false);
        if (companion != null)
            companion.SetActive(false);
    }

    public bool IsFallen() { return fallen; }
    public void SetFallen(bool value) { fallen = value; }
    public bool IsShown() { return GetGameObject().activeSelf; }
    public Vector3 GetStartPosition() { return startPosition; }
}
