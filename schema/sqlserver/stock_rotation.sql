-- Tables of stock_rotation, for SQL Server. Written by vesk_sqlserver_schema; do not edit by hand.
-- Run once in the program's database. The program never alters a production schema.

IF OBJECT_ID(N'dbo.tQA2_STOCK_ROTATION_MASTER', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tQA2_STOCK_ROTATION_MASTER (
        ID int IDENTITY(1,1) PRIMARY KEY,
        CUST_ID varchar(20) NULL,
        RMA_NO varchar(50) NULL,
        DATE_RECEIVE date NULL,
        SHIPMENT_NO varchar(50) NULL,
        INVOICE_NO varchar(50) NULL,
        TOTAL_QTY_RECEIVED int NULL,
        BUY_IN_BY varchar(20) NULL,
        CREATED_BY varchar(20) NULL,
        DATE_CREATED datetime NULL DEFAULT CURRENT_TIMESTAMP
    );
END
GO

IF OBJECT_ID(N'dbo.tQA2_STOCK_ROTATION_DETAILS', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tQA2_STOCK_ROTATION_DETAILS (
        ID int IDENTITY(1,1) PRIMARY KEY,
        HEADER_ID int NOT NULL,
        BOX_ID varchar(50) NOT NULL,
        LOT_NO varchar(40) NULL,
        QTY int NULL,
        CREATED_BY varchar(20) NULL
    );
    CREATE INDEX IX_tQA2_STOCK_ROTATION_DETAILS_HEADER_ID ON dbo.tQA2_STOCK_ROTATION_DETAILS (HEADER_ID);
    CREATE INDEX IX_tQA2_STOCK_ROTATION_DETAILS_BOX_ID ON dbo.tQA2_STOCK_ROTATION_DETAILS (BOX_ID);
END
GO

IF OBJECT_ID(N'dbo.vmes_QALE', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.vmes_QALE (
        SHIP_REQ_ID varchar(30) NULL,
        INVOICE_NO varchar(20) NULL,
        QEL_LOT_NO varchar(20) NULL,
        LINE_ITEM varchar(20) NULL,
        CUST_ID varchar(10) NULL,
        DEVICE_TYPE varchar(40) NULL,
        SALES_ORDER varchar(30) NULL,
        SHIP_DATE datetime NULL,
        LOT_QTY varchar(10) NULL,
        TOTAL_QTY int NULL,
        USER_ID varchar(20) NULL,
        TIMEPRINT datetime NULL,
        BOX_ID varchar(100) NULL
    );
END
GO

