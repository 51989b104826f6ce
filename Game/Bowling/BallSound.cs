using System.Collections.Generic;
using KorvaEngine;

// The ball's sounds: rolling and landing on the lane, the gutter, a pin-hit sound chosen by the
// pins in the ball's path and its speed, leaving the pin deck short of the pit, and obstacles.
public class BallSound : GameBehaviour
{
    public AudioClip rollClip;
    public AudioClip landClipA;
    public AudioClip landClipB;
    public BallHitSound[] hitSounds;
    public AudioClip[] extraClips;
    public AudioClip gutterClip;
    public AudioClip deckExitClip;
    // For obstacle types 0, 1, 2, 4, 5 and 6, in that order.
    public AudioClip[] obstacleClips = new AudioClip[6];
    public Ball ball;
    public float extraChance = 1.0f;
    // Measured a physics step, not a frame: a frame without a step (one in six at 60 frames
    // against 50 steps) would leave no motion for the deck entry of the next step, and a frame
    // of two steps twice the speed.
    Vector3 lastPosition;
    Vector3 motion;

    void Update()
    {
        SoundManager sound = SoundManager.GetInstance();
        if (sound != null && sound.IsPlaying(rollClip))
        {
            Vector3 v = GetRigidbody().velocity;
            if (v.z != 0f && -v.z < 1.5f)
                sound.Stop(rollClip);
        }
    }

    void FixedUpdate()
    {
        Vector3 position = GetPosition();
        motion = position - lastPosition;
        lastPosition = position;
    }

    void OnTriggerEnter(Collider other)
    {
        if (other.CompareTag(LaneTags.Lane))
        {
            Play(rollClip);
            Play(landClipA);
            Play(landClipB);
        }
        if (other.CompareTag(LaneTags.PinDeck))
            PlayHitSound(other);
        if (other.CompareTag(LaneTags.Gutter))
            Play(gutterClip);
    }

    void OnTriggerExit(Collider other)
    {
        SoundManager sound = SoundManager.GetInstance();
        if (other.CompareTag(LaneTags.Lane) && sound != null)
            sound.Stop(rollClip);
        if (other.CompareTag(LaneTags.PinDeck) && ball != null && !ball.IsInPit())
            Play(deckExitClip);
        if (other.CompareTag(LaneTags.Obstacle))
        {
            Obstacle obstacle = other.gameObject.GetComponent<Obstacle>();
            if (obstacle != null)
                Play(ObstacleClip(obstacle.obstacleType));
        }
    }

    AudioClip ObstacleClip(int type)
    {
        int index;
        switch (type)
        {
            case 0: index = 0; break;
            case 1: index = 1; break;
            case 2: index = 2; break;
            case 4: index = 3; break;
            case 5: index = 4; break;
            case 6: index = 5; break;
            default: return null;
        }
        return obstacleClips != null && index < obstacleClips.Length ? obstacleClips[index] : null;
    }

    void PlayHitSound(Collider deck)
    {
        SoundManager sound = SoundManager.GetInstance();
        if (sound == null || hitSounds == null)
            return;
        foreach (BallHitSound entry in hitSounds)
        {
            if (entry != null && sound.IsPlaying(entry.clip))
                return;
        }
        int pins = PinsInPath(deck.bounds.size.magnitude);
        float delta = GetDeltaTime();
        float speed = delta > 0f ? motion.magnitude / delta : 0f;
        if (pins == 0)
            return;
        foreach (BallHitSound entry in hitSounds)
        {
            if (entry == null || pins < entry.minPins || pins > entry.maxPins || speed < entry.minSpeed || speed > entry.maxSpeed)
                continue;
            sound.PlayEffect(entry.clip);
            if (entry.withExtra && extraClips != null && extraClips.Length > 0)
            {
                float r = Random.Range(0.0f, 1.0f);
                if (r <= extraChance)
                    sound.PlayEffect(extraClips[Random.Range(0, extraClips.Length)]);
            }
        }
    }

    // The pins the ball's sphere sweeps across the deck from where it was a frame ago. A line
    // through the ball passes between the pins of a pocket hit and never meets more than two, so
    // the whole width counts; each pin once, as a sweep low on the deck meets its base collider too.
    int PinsInPath(float length)
    {
        SphereCollider sphere = GetComponent<SphereCollider>();
        RaycastHit[] hits;
        if (sphere == null)
            hits = Physics.RaycastAll(lastPosition, motion, length);
        else
        {
            Vector3 scale = GetTransform().lossyScale;
            float radius = sphere.radius * Mathf.Max(Mathf.Abs(scale.x), Mathf.Max(Mathf.Abs(scale.y), Mathf.Abs(scale.z)));
            Vector3 centre = GetTransform().TransformPoint(sphere.center) - motion;
            hits = Physics.SphereCastAll(centre, radius, motion, length + motion.magnitude);
        }
        var pins = new List<GameObject>();
        foreach (RaycastHit hit in hits)
        {
            if (hit.collider != null && hit.collider.CompareTag(LaneTags.Pin) && !pins.Contains(hit.collider.gameObject))
                pins.Add(hit.collider.gameObject);
        }
        return pins.Count;
    }

    void Play(AudioClip clip)
    {
        SoundManager sound = SoundManager.GetInstance();
        if (sound != null)
            sound.PlayEffect(clip);
    }
}
