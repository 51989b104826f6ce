using KorvaEngine;

// A ring of textures the recording client draws thumbnails into. While a recording runs it asks
// for a thumbnail at random intervals; each report for the current target moves the ring on.
public class ThumbnailCollector : MonoBehaviour
{
    public const int MinimumWidth = 32;
    public const int MaximumWidth = 2048;
    const float MinimumShotInterval = 3f;
    const float MaximumShotInterval = 15f;
    const int kClampWrap = 1;

    [SerializeField] Texture2D[] m_Textures;
    public int thumbnailCount = 4;
    public int thumbnailWidth = 128;
    // Without non-power-of-two textures: draw at the exact size into the larger texture and show
    // only that part.
    public bool cropPaddedTextures;
    public bool takeRandomShots = true;
    public TextureFormat textureFormat = (TextureFormat)4;

    bool initialized;
    int writeIndex;
    float nextShotTime;
    int m_AvailableCount;
    float m_AspectRatio;
    Vector2 m_ThumbnailScale;

    public Texture2D[] textures
    {
        get { return m_Textures; }
        set { m_Textures = value; }
    }

    // How many ring textures hold a thumbnail.
    public int availableCount
    {
        get { return m_AvailableCount; }
        set { m_AvailableCount = value; }
    }

    // The shorter screen side over the longer.
    public float aspectRatio
    {
        get { return m_AspectRatio; }
        set { m_AspectRatio = value; }
    }

    // The texture-coordinate scale that shows the thumbnail part of a ring texture.
    public Vector2 thumbnailScale
    {
        get { return m_ThumbnailScale; }
        set { m_ThumbnailScale = value; }
    }

    public bool IsInitialized
    {
        get { return initialized; }
    }

    void Awake()
    {
        DontDestroyOnLoad(gameObject);
    }

    void Start()
    {
        Clipcast.ReadyForRecording += OnReadyForRecording;
        if (enabled)
            Initialize();
    }

    void OnReadyForRecording(bool ready)
    {
        if (ready)
            Initialize();
    }

    public void Initialize()
    {
        if (initialized || !Clipcast.IsRecordingSupported())
            return;
        thumbnailWidth = Mathf.Clamp(thumbnailWidth, MinimumWidth, MaximumWidth);
        int screenWidth = Screen.width;
        int screenHeight = Screen.height;
        m_AspectRatio = (float)Mathf.Min(screenWidth, screenHeight) / Mathf.Max(screenWidth, screenHeight);
        int width = thumbnailWidth;
        int height = (int)(thumbnailWidth * m_AspectRatio);
        bool npot = SystemInfo.npotSupport != 0;
        int potWidth = Mathf.NextPowerOfTwo(width);
        int potHeight = Mathf.NextPowerOfTwo(height);

        // A ring of none cannot be drawn into.
        m_Textures = new Texture2D[Mathf.Max(1, thumbnailCount)];
        for (int i = 0; i < m_Textures.Length; i++)
        {
            var texture = npot ? new Texture2D(width, height, textureFormat, false) : new Texture2D(potWidth, potHeight, textureFormat, false);
            texture.wrapMode = (TextureWrapMode)kClampWrap;
            m_Textures[i] = texture;
        }
        writeIndex = 0;
        Clipcast.SetThumbnailTargetTextureId(m_Textures[0].GetNativeTextureID());
        int targetWidth = potWidth;
        int targetHeight = potHeight;
        m_ThumbnailScale = new Vector2(1f, 1f);
        if (npot || cropPaddedTextures)
        {
            targetWidth = width;
            targetHeight = height;
            if (!npot)
                m_ThumbnailScale = new Vector2((float)width / potWidth, (float)height / potHeight);
        }
        Clipcast.SetThumbnailTargetTextureWidth(targetWidth);
        Clipcast.SetThumbnailTargetTextureHeight(targetHeight);
        Clipcast.ThumbnailReadyAtTextureId += OnThumbnailReady;
        Clipcast.RecordingStarted += OnRecordingStarted;
        initialized = true;
    }

    void OnRecordingStarted()
    {
        m_AvailableCount = 0;
        writeIndex = 0;
        Clipcast.SetThumbnailTargetTextureId(m_Textures[0].GetNativeTextureID());
        if (takeRandomShots)
        {
            Clipcast.TakeThumbnail();
            nextShotTime = Time.time + Random.Range(MinimumShotInterval, MaximumShotInterval);
        }
    }

    void Update()
    {
        if (takeRandomShots && initialized && Clipcast.IsRecording() && !Clipcast.IsPaused() && nextShotTime < Time.time)
        {
            Clipcast.TakeThumbnail();
            nextShotTime = Time.time + Random.Range(MinimumShotInterval, MaximumShotInterval);
        }
    }

    // A report for another texture than the current target is ignored.
    void OnThumbnailReady(int textureId, bool portrait)
    {
        if (textureId != m_Textures[writeIndex].GetNativeTextureID())
            return;
        writeIndex = (writeIndex + 1) % m_Textures.Length;
        if (m_AvailableCount != m_Textures.Length)
            m_AvailableCount++;
        Clipcast.SetThumbnailTargetTextureId(m_Textures[writeIndex].GetNativeTextureID());
    }

    void OnDestroy()
    {
        Clipcast.ReadyForRecording -= OnReadyForRecording;
        if (!initialized)
            return;
        Clipcast.SetThumbnailTargetTextureId(0);
        Clipcast.RecordingStarted -= OnRecordingStarted;
        Clipcast.ThumbnailReadyAtTextureId -= OnThumbnailReady;
        foreach (Texture2D texture in m_Textures)
            Destroy(texture);
        initialized = false;
    }
}
